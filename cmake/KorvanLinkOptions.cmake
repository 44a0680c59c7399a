# Link options for every executable: a library named on the command line but not used is not
# recorded as needed (so the loader never maps it), and the linker optimises what it writes.
add_link_options("LINKER:-O1" "LINKER:--as-needed")
