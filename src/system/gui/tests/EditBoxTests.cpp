// The edit box.
