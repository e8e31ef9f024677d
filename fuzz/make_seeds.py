#!/usr/bin/env python3
# Writes the fuzzers' seed corpus (fuzz/corpus/<target>/). The key table is read from the one
# place it is defined, sdk/core/BodyKeyTable.h. Each seed starts with the mode byte of FuzzInput.h.
import base64, json, os, re, zlib

here = os.path.dirname(os.path.abspath(__file__))
header = open(os.path.join(here, '..', 'sdk', 'core', 'BodyKeyTable.h')).read()
table = re.search(r'characters\s*=\s*"(.*?)";', header, re.S).group(1)
assert len(table) == 64 and len(set(table)) == 64

def unit(i): return ord(table[i % 64])
def coded_text(b64): return 'x' + '_'.join(str(ord(c) + unit(i)) for i, c in enumerate(b64)) + 'y'
def gz(b):
    c = zlib.compressobj(-1, zlib.DEFLATED, 31, 8)
    return c.compress(b) + c.flush()
def raw(b): return b'\x00' + b
def inner(b): return b'\x01' + b
def compact(v): return json.dumps(v, separators=(',', ':'), ensure_ascii=False).encode()

def write(target, seeds):
    folder = os.path.join(here, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)

reply = compact({"z": "1", "msg": "登录成功", "data": {"a": "1", "list": [1, 2.5, None, True]}})
b64 = base64.b64encode(reply).decode()
write('decodingJSON', {
    'coded_reply': raw(gz(coded_text(b64).encode())),
    'coded_reply_inner': inner(coded_text(b64).encode()),
    'line_breaks_inner': inner(coded_text(base64.encodebytes(reply * 3).decode().replace('\n', '\r\n')).encode()),
    'wrapping_only_inner': inner(b'xy'),
    'not_a_number_inner': inner(b'xabc_12_-5_ 99y'),
    'zlib_stream': raw(zlib.compress(coded_text(b64).encode())),
    'html_page': raw(b'<html><body>500 Internal Server Error</body></html>'),
    'empty': b'',
})

sub = compact({"code": "1", "data": [{"username": "sub1", "id": "5"}]})
write('dmn_decodingJSON', {
    'gzip_json': raw(gz(sub)),
    'json_inner': inner(sub),
    'deep_inner': inner(b'[' * 600 + b']' * 600),
    'unicode_inner': inner('{"名":"\\ud83d\\ude00"}'.encode()),
    'empty_gzip': raw(gz(b'')),
    'truncated_gzip': raw(gz(sub)[:-5]),
    'empty': b'',
})

# The game page's messages: plain JSON texts as the page posts them (no mode byte).
role = {"role_id": "10086", "role_name": "星海旅人", "role_level": "12", "service_id": "1", "service_name": "一区 晨曦"}
write('pageMessage', {
    'login': compact({"action": "login", "data": {}}),
    'role': compact({"action": "uploadGameRoleInfo", "data": role}),
    'pay': compact({"action": "pay", "data": dict(role, money=6, good_name="60钻石", good_id="diamond_60",
                                                   game_order_sn="G1-1", remark="it's \\ a\u2028b")}),
    'logout': compact({"action": "logout"}),
    'bad_utf8': b'{"action":"login","data":{"role_name":"\xc3\xff\xed\xa0\x80"}}',
    'lone_surrogate': b'{"action":"pay","data":{"good_name":"\\ud800\\udc00\\udbff"}}',
    'deep': b'{"action":"login","data":' + b'[' * 600 + b']' * 600 + b'}',
    'list': b'["login"]',
    'empty': b'',
})
