// The colliders.
