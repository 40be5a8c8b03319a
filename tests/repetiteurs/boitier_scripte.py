#!/usr/bin/python3
"""A scripted I/O box on the far end of a pseudo-terminal pair.

Usage: boitier_scripte.py DEVICE LOG

Reads commands ending with CR LF, writes each one to LOG, and answers as the
box does: "S0" with the relay byte, "I0" with the input byte (inputs 1, 2
and 4 on the first time, all off afterwards). After the first "I0" it also
sends line noise, an over-long packet and "F#" (read me again). Ends when the
line closes or after 40 commands.
"""
import os
import sys
import termios
import tty


def main():
    device, log = sys.argv[1], sys.argv[2]
    fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd, termios.TCSANOW)
    buffer = b""
    polls = 0
    with open(log, "a", buffering=1) as out:
        for _ in range(40):
            while b"\r\n" not in buffer:
                chunk = os.read(fd, 64)
                if not chunk:
                    return
                buffer += chunk
            command, buffer = buffer.split(b"\r\n", 1)
            out.write(command.decode("ascii", "replace") + "\n")
            if command == b"S0":
                os.write(fd, b"S00081#")
            elif command == b"I0":
                polls += 1
                if polls == 1:
                    os.write(fd, b"I0010B#")
                    os.write(fd, b"\x00\xffbruit#" + b"A" * 500 + b"#i0010b#F#")
                else:
                    os.write(fd, b"I00000#")


if __name__ == "__main__":
    main()
