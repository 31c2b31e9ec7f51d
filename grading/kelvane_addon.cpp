// Entry point: filled in with the plug-in base.
