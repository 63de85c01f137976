# Empty compiler generated dependencies file for mv90ctl.
# This may be replaced when dependencies are built.
