// The combo box on the desktop.
