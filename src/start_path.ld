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

/* The code the C library runs from exec to main, and the little of it the
   program calls before the fork: the start itself, the selector run for
   each string function the binary holds, and the variants an AVX-512
   processor is given. Spread over the binary it faulted in eight 64 KiB
   windows; here, aligned to one, it takes that one window. */
SECTIONS
{
  .text.process_start ALIGN(0x10000) :
  {
    *libc.a:libc-start.o(.text .text.*)
    *libc.a:libc-tls.o(.text .text.*)
    *libc.a:libc_early_init.o(.text .text.*)
    *libc.a:init-first.o(.text .text.*)
    *libc.a:init-misc.o(.text .text.*)
    *libc.a:dl-support.o(.text .text.*)
    *libc.a:dl-tunables.o(.text .text.*)
    *libc.a:dl-tls.o(.text .text.*)
    *libc.a:dl-tls_init_tp.o(.text .text.*)
    *libc.a:dl-reloc-static-pie.o(.text .text.*)
    *libc.a:dl-early_allocate.o(.text .text.*)
    *libc.a:dl-find_object.o(.text .text.*)
    *libc.a:dl-debug.o(.text .text.*)
    *libc.a:dl-origin.o(.text .text.*)
    *libc.a:dl-load.o(.text .text.*)
    *libc.a:dl-object.o(.text .text.*)
    *libc.a:dl-setup_hash.o(.text .text.*)
    *libc.a:ctype-info.o(.text .text.*)
    *libc.a:elision-conf.o(.text .text.*)
    *libc.a:pthread_mutex_conf.o(.text .text.*)
    *libc.a:pthread_mutex_lock.o(.text .text.*)
    *libc.a:pthread_mutex_unlock.o(.text .text.*)
    *libc.a:allocrtsig.o(.text .text.*)
    *libc.a:cxa_atexit.o(.text .text.*)
    *libc.a:getenv.o(.text .text.*)
    *libc.a:getrandom.o(.text .text.*)
    *libc.a:getrlimit64.o(.text .text.*)
    *libc.a:getpid.o(.text .text.*)
    *libc.a:brk.o(.text .text.*)
    *libc.a:sbrk.o(.text .text.*)
    *libc.a:mprotect.o(.text .text.*)
    *libc.a:mmap64.o(.text .text.*)
    *libc.a:open64.o(.text .text.*)
    *libc.a:setjmp.o(.text .text.*)
    *libc.a:bsd-_setjmp.o(.text .text.*)
    *libc.a:sigjmp.o(.text .text.*)
    *libc.a:close_range.o(.text .text.*)
    *libc.a:sigwaitinfo.o(.text .text.*)
    *libc.a:sigtimedwait.o(.text .text.*)
    *libc.a:strdup.o(.text .text.*)
    *libc.a:strsep.o(.text .text.*)
    *libc.a:memchr.o(.text .text.*)
    *libc.a:memcmp.o(.text .text.*)
    *libc.a:memcpy.o(.text .text.*)
    *libc.a:memmove.o(.text .text.*)
    *libc.a:mempcpy.o(.text .text.*)
    *libc.a:memset.o(.text .text.*)
    *libc.a:rawmemchr.o(.text .text.*)
    *libc.a:stpcpy.o(.text .text.*)
    *libc.a:strcasecmp_l.o(.text .text.*)
    *libc.a:strchr.o(.text .text.*)
    *libc.a:strchrnul.o(.text .text.*)
    *libc.a:strcmp.o(.text .text.*)
    *libc.a:strcpy.o(.text .text.*)
    *libc.a:strcspn.o(.text .text.*)
    *libc.a:strlen.o(.text .text.*)
    *libc.a:strncmp.o(.text .text.*)
    *libc.a:strnlen.o(.text .text.*)
    *libc.a:strrchr.o(.text .text.*)
    *libc.a:strspn.o(.text .text.*)
    *libc.a:strstr.o(.text .text.*)
    *libc.a:wcslen.o(.text .text.*)
    *libc.a:wcsnlen.o(.text .text.*)
    *libc.a:wmemchr.o(.text .text.*)
    *libc.a:wmemset.o(.text .text.*)
    *libc.a:strcmp-evex.o(.text .text.*)
    *libc.a:strchr-evex.o(.text .text.*)
    *libc.a:strrchr-evex.o(.text .text.*)
    *libc.a:strncmp-evex.o(.text .text.*)
    *libc.a:strcspn-sse4.o(.text .text.*)
    *libc.a:wcsnlen-evex.o(.text .text.*)
    *libgcc_eh.a:unwind-dw2-fde-dip.o(.text .text.*)
    *libstdc++.a:eh_alloc.o(.text.startup*)
    *libstdc++.a:system_error.o(.text.startup*)
  }
}
INSERT AFTER .text;
