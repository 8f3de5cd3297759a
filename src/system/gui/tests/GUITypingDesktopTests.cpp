// Typing into edit boxes on the desktop.
