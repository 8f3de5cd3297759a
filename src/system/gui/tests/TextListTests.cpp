// The text list.
