# Who allocates in a steady frame: every heap allocation after the 400th frame, with its caller.
#   gdb -batch -x tools/allocations.gdb --args build/app/ironshift --headless --bench arena ... --frames 460
# (A breakpoint's commands must come from a script: given with -ex they are dropped.)
set pagination off
break engine::World::Frame
ignore 1 400
run
delete 1
break malloc
commands
silent
bt 12
continue
end
continue
