// The text list on the desktop.
