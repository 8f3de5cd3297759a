// The mesh buffer.
