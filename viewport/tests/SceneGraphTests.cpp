// The scene graph.
