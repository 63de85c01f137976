# Empty dependencies file for mv90sim.
# This may be replaced when dependencies are built.
