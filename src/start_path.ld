/* The C library's code that the game's process runs from its fork to its
   title, laid out together ahead of the rest. A forked child maps again each
   64 KiB of code it runs, and the library's order spreads these few functions
   over most of the binary. A name that matches nothing, as with another
   C library or processor, leaves the order as it was. */
SECTIONS
{
  .text.start_path :
  {
    *libc.a:_Fork.o(.text .text.*)
    *libc.a:prctl.o(.text .text.*)
    *libc.a:getppid.o(.text .text.*)
    *libc.a:getpgrp.o(.text .text.*)
    *libc.a:sigprocmask.o(.text .text.*)
    *libc.a:pthread_sigmask.o(.text .text.*)
    *libc.a:sigaction.o(.text .text.*)
    *libc.a:libc_sigaction.o(.text .text.*)
    *libc.a:sigempty.o(.text .text.*)
    *libc.a:sigaddset.o(.text .text.*)
    *libc.a:eventfd.o(.text .text.*)
    *libc.a:ioctl.o(.text .text.*)
    *libc.a:tcgetattr.o(.text .text.*)
    *libc.a:tcsetattr.o(.text .text.*)
    *libc.a:tcgetpgrp.o(.text .text.*)
    *libc.a:poll.o(.text .text.*)
    *libc.a:read.o(.text .text.*)
    *libc.a:write.o(.text .text.*)
    *libc.a:tcflush.o(.text .text.*)
    *libc.a:kill.o(.text .text.*)
    *libc.a:malloc.o(.text .text.*)
    *libc.a:memset-*.o(.text .text.*)
    *libc.a:memmove-*.o(.text .text.*)
    *libc.a:memcmp-*.o(.text .text.*)
    *libc.a:strlen-*.o(.text .text.*)
    *libm*.a:fesetround.o(.text .text.*)
    *libstdc++.a:new_op.o(.text .text.*)
    *libstdc++.a:del_op.o(.text .text.*)
    *libstdc++.a:del_ops.o(.text .text.*)
    *libstdc++.a:guard.o(.text .text.*)
  }
}
INSERT BEFORE .text;
