CMakeFiles/mv90sim.dir/sim/app/mv90sim.cpp.o: \
 /work/main/sim/app/mv90sim.cpp /usr/include/stdc-predef.h
