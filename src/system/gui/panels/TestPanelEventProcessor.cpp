// The test panel.
