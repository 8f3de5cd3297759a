// The pickable-object base.
