# Empty dependencies file for mv90_platform.
# This may be replaced when dependencies are built.
