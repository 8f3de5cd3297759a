// Filled in by the work in progress on points and curves.
