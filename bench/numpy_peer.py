"""What the numpy peers of the benchmarks share: numpy and SciPy, or a message saying what to
install; glibc's allocator kept from returning freed memory; numpy's fastest generator."""

import ctypes
import sys

try:
    import numpy as np
except ImportError:
    sys.exit(f"numpy is missing for {sys.executable}: install Debian's python3-numpy, which serves "
             "/usr/bin/python3 (bash scripts/install-deps.sh installs it)")
try:
    import scipy  # noqa: F401  (the peers import the parts they use)
except ImportError:
    sys.exit(f"scipy is missing for {sys.executable}: install Debian's python3-scipy, which serves "
             "/usr/bin/python3 (bash scripts/install-deps.sh installs it)")


def keep_freed_memory():
    """Has glibc keep the memory numpy frees for the next arrays, rather than return it to the
    kernel at every step and map it afresh at the next: on a virtual machine a page fault can cost
    10 us, more than the arithmetic on the page."""
    try:
        libc = ctypes.CDLL("libc.so.6")
    except OSError:  # not glibc: its own allocator's habits stand
        return
    trim_threshold, mmap_threshold = -1, -3  # M_TRIM_THRESHOLD, M_MMAP_THRESHOLD of malloc.h
    libc.mallopt(trim_threshold, 1 << 30)
    libc.mallopt(mmap_threshold, 32 << 20)  # glibc's largest


keep_freed_memory()


def generator(seed):
    """numpy's fastest bit generator; any of numpy's would serve: this is a speed comparison, not
    the engine's sequence."""
    return np.random.Generator(np.random.SFC64(seed))
