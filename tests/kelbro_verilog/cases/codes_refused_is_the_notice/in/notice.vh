// A notice of its own
