// The test panel on the desktop.
