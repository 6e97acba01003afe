"""The dialogue that agedpg and stalepg share, and the strings both are checked on."""
import random
import struct

PROMPTS = "enter the length of reference stringenter the reference string"
TEXTBOOK = [7, 0, 1, 2, 0, 3, 0, 4, 2, 3, 0, 3, 2, 1, 2, 0, 1, 7, 0, 1]


def ratio(faults, length):
    """The fault ratio as a 32-bit float quotient, printed with six digits."""
    return f"{struct.unpack('f', struct.pack('f', faults / length))[0]:.6f}"


def answers(pages):
    return f"{len(pages)}\n{' '.join(map(str, pages))}\n"


def expected(faults, ratio_text):
    return PROMPTS + f"\nnumber of Page Faults={faults}\npage fault ratio is ={ratio_text}"


def strings(seed):
    """The textbook string and forty fixed pseudo-random ones, pages -1 to 6."""
    pick = random.Random(seed)
    return [TEXTBOOK] + [[pick.randint(-1, 6) for _ in range(pick.randint(1, 25))]
                         for _ in range(40)]
