#!/usr/bin/python3
"""A local FTP server for the updater's tests and benchmark.

The user name and password are read from standard input (two lines), never
from the command line, so that they do not show in the process list. The
server listens on 127.0.0.1, a port chosen by the system, printed on the first
line of standard output ("PORT n").

  --racine DIR      folder served to the user
  --debit N         bytes a second of the data connection (0: unthrottled)
  --coupe N         the data connection of a download closes after N bytes
  --tls CERT        explicit TLS (AUTH TLS), the certificate and key in CERT
  --muet            accepts connections and never answers (no greeting)
"""
import argparse
import socket
import sys
import threading


def muet():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    print("PORT", s.getsockname()[1], flush=True)
    held = []
    while True:
        c, _ = s.accept()
        held.append(c)  # kept open, never written to


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--racine")
    p.add_argument("--debit", type=int, default=0)
    p.add_argument("--coupe", type=int, default=0)
    p.add_argument("--tls")
    p.add_argument("--muet", action="store_true")
    a = p.parse_args()
    if a.muet:
        muet()
        return

    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer

    user = sys.stdin.readline().rstrip("\n")
    password = sys.stdin.readline().rstrip("\n")
    authorizer = DummyAuthorizer()  # no anonymous user: anonymous is refused
    authorizer.add_user(user, password, a.racine, perm="elr")

    if a.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = type("Tls", (TLS_FTPHandler,), {})
        handler.certfile = a.tls
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = type("Plain", (FTPHandler,), {})
    handler.authorizer = authorizer
    handler.banner = "test"
    handler.timeout = 60

    if a.debit > 0:
        dtp = type("Lent", (ThrottledDTPHandler,), {})
        dtp.read_limit = a.debit
        dtp.write_limit = a.debit
        handler.dtp_handler = dtp
    if a.coupe > 0:
        limite = a.coupe
        base = handler.dtp_handler

        class Coupe(base):
            envoye = 0

            def send(self, data):
                if self.envoye + len(data) > limite:
                    data = data[: max(0, limite - self.envoye)]
                    if data:
                        super().send(data)
                    self.envoye = limite
                    self.close()  # the connection dies mid-file
                    return len(data)
                n = super().send(data)
                self.envoye += n
                return n

        handler.dtp_handler = Coupe
        handler.use_sendfile = False  # sendfile() would bypass send()

    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT", server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
