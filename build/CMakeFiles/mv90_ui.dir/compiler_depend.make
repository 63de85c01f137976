# Empty compiler generated dependencies file for mv90_ui.
# This may be replaced when dependencies are built.
