// The spinner and the test panel.
