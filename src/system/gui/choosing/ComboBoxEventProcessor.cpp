// The combo box.
