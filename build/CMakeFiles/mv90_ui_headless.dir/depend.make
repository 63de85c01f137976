# Empty dependencies file for mv90_ui_headless.
# This may be replaced when dependencies are built.
