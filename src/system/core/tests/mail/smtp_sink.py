#!/usr/bin/env python3
"""A mail server for the mail client's tests: aiosmtpd on 127.0.0.1, on a port the system picks.

Usage: smtp_sink.py PORT_FILE MESSAGE_FILE accept|refuse

It writes its port to PORT_FILE once it listens. With "accept", each mail is written to
MESSAGE_FILE as it came through DATA (dot-stuffing undone); its envelope to MESSAGE_FILE.envelope
("MAIL FROM:<address>", then "RCPT TO:<address>" lines); and the MIME parts, as Python's own mail
parser reads them, to MESSAGE_FILE.parts (a line "content type<TAB>file name" for each part) and
MESSAGE_FILE.part<N> (part N's decoded contents, from 1). With "refuse", every mail gets a 554.
"""
import asyncio
import email
import email.policy
import os
import socket
import sys

from aiosmtpd.smtp import SMTP


def write_whole(path, data):
    # Written under another name first, so that a reader never sees half a file.
    with open(path + ".partial", "wb") as out:
        out.write(data)
    os.replace(path + ".partial", path)


class Sink:
    def __init__(self, message_file, refuse):
        self.message_file = message_file
        self.refuse = refuse

    async def handle_DATA(self, server, session, envelope):
        if self.refuse:
            return "554 5.7.1 Message refused"
        lines = ["MAIL FROM:<%s>" % envelope.mail_from] + ["RCPT TO:<%s>" % r for r in envelope.rcpt_tos]
        write_whole(self.message_file + ".envelope", ("\n".join(lines) + "\n").encode())
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.compat32)
        listing = []
        for number, part in enumerate(message.get_payload() if message.is_multipart() else [], start=1):
            listing.append("%s\t%s" % (part.get_content_type(), part.get_filename() or ""))
            write_whole("%s.part%d" % (self.message_file, number), part.get_payload(decode=True) or b"")
        write_whole(self.message_file + ".parts", ("\n".join(listing) + "\n").encode())
        write_whole(self.message_file, envelope.original_content)
        return "250 2.0.0 Message accepted for delivery"


async def serve(port_file, message_file, refuse):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    sink = Sink(message_file, refuse)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(sink, hostname="sink.test"), sock=listener)
    write_whole(port_file, str(listener.getsockname()[1]).encode())
    async with server:
        await outlive_not(os.getppid())


async def outlive_not(parent):
    # A test that ends without stopping the server, killed or crashed, leaves no server behind.
    while os.getppid() == parent:
        await asyncio.sleep(0.5)


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[3] not in ("accept", "refuse"):
        sys.exit(__doc__)
    asyncio.run(serve(sys.argv[1], sys.argv[2], sys.argv[3] == "refuse"))
