CMakeFiles/mv90ctl.dir/src/app/ctl/main.cpp.o: \
 /work/main/src/app/ctl/main.cpp /usr/include/stdc-predef.h
