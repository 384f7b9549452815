#!/usr/bin/python3
"""A throwaway FTP server for the backup-upload tests (pyftpdlib).

Listens on a free loopback port and prints it on the first line of standard output.
One virtual user; the password comes from the environment (ZORVAT_TEST_FTP_PASSWORD),
so it is not on the command line. Every command but the password is appended to the
log file as "COMMAND ARGUMENT -> CODE".

  ftp_server.py --root DIR --user NAME --log FILE [--tls CERT_OUT] [--read-limit BYTES_PER_S]
                [--receive-buffer BYTES]
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(cert_path, key_path):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "localhost"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1,DNS:localhost"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    with open(cert_path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(key_path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--tls", help="write a self-signed certificate here and require TLS")
    p.add_argument("--read-limit", type=int, default=0, help="upload speed limit, bytes/s")
    p.add_argument("--receive-buffer", type=int, default=0,
                   help="receive buffer of data connections, bytes (a small one makes the sender wait as on a slow line)")
    a = p.parse_args()

    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(a.user, os.environ.get("ZORVAT_TEST_FTP_PASSWORD", ""), a.root, perm="elradfmwMT")

    base = FTPHandler
    if a.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        key_path = a.tls + ".key"
        make_certificate(a.tls, key_path)
        base = TLS_FTPHandler

    log_path = a.log

    class Handler(base):
        def log_cmd(self, cmd, arg, respcode, respstr):
            if cmd == "PASS":
                arg = "***"
            with open(log_path, "a", encoding="utf-8") as f:
                f.write("%s %s -> %s\n" % (cmd, arg or "", respcode))

    Handler.authorizer = authorizer
    Handler.banner = "zorvat test ftp"
    if a.tls:
        Handler.certfile = a.tls
        Handler.keyfile = a.tls + ".key"
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    if a.read_limit > 0:
        dtp = type("Dtp", (ThrottledDTPHandler,), {})
        dtp.read_limit = a.read_limit
        Handler.dtp_handler = dtp

    if a.receive_buffer > 0:
        import socket
        from pyftpdlib.handlers import PassiveDTP

        class SmallBufferPassiveDTP(PassiveDTP):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, **kwargs)
                self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, a.receive_buffer)

        Handler.passive_dtp = SmallBufferPassiveDTP

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
