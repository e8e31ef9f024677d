#!/usr/bin/env python3
# Writes the fuzzers' seed corpus (fuzz/corpus/<target>/). The key table is read from the one
# place it is defined, sdk/core/BodyKeyTable.h. Each decoder seed starts with the mode byte of
# FuzzInput.h; the file readers' seeds are whole files.
import base64, datetime, json, os, plistlib, re, struct, zlib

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

# ---- file readers -----------------------------------------------------------------------------

def bplist(objects):
    """A binary property list put together by hand: object 0 on top, one-byte references."""
    out = bytearray(b'bplist00')
    offsets = []
    for o in objects:
        offsets.append(len(out))
        out += o
    table = len(out)
    for off in offsets:
        out += struct.pack('>H', off)
    out += struct.pack('>6xBBQQQ', 2, 1, len(objects), 0, table)
    return bytes(out)
def b_ascii(t): return bytes([0x50 | len(t)]) + t
def b_utf16(t):
    u = t.encode('utf-16-be')
    return bytes([0x60 | (len(u) // 2)]) + u
def b_dict1(k, v): return bytes([0xD1, k, v])

store = {'PV_username': 'alice', 'PV_LoginStyle': 1, 'PV_ptbValue': 12.5,
         'roleInfo': {'roleId': 'r1', 'zoneName': '一区'}, 'PV_noticeId': '',
         'blob': b'\x00\x01\xfe', 'on': True, 'when': datetime.datetime(2024, 6, 11, 8, 30)}
credentials = {'PV_pwd': 'pw-密码', 'PV_accounts': '[["alice","pw-1"],["张三","pw-2"]]'}
settings_xml = open(os.path.join(here, '..', 'bundle', 'Settings.plist'), 'rb').read()
settings = plistlib.loads(settings_xml)
nul_key = bplist([b_dict1(1, 2), b_utf16('PV_\0pwd'), b_ascii(b'v')])
nul_text = bplist([b_dict1(1, 2), b_ascii(b'PV_pwd'), b_utf16('pw\0')])
bad_utf8 = bplist([b_dict1(1, 2), b_ascii(b'PV_pwd'), b_ascii(b'pw\xff')])

write('propertyList', {
    'store_binary': plistlib.dumps(store, fmt=plistlib.FMT_BINARY),
    'store_xml': plistlib.dumps(store, fmt=plistlib.FMT_XML),
    'nested_binary': plistlib.dumps({'a': [[1, [2.5, {'b': [True, False]}]], 'x' * 40]}, fmt=plistlib.FMT_BINARY),
    'uid_binary': plistlib.dumps({'u': plistlib.UID(7), 'big': 2 ** 63 - 1, 'neg': -5}, fmt=plistlib.FMT_BINARY),
    'settings_xml': settings_xml,
    'nul_key_binary': nul_key,
    'nul_text_binary': nul_text,
    'not_utf8_binary': bad_utf8,
    'truncated_binary': plistlib.dumps(store, fmt=plistlib.FMT_BINARY)[:-7],
})
write('storeFile', {
    'defaults': plistlib.dumps(store, fmt=plistlib.FMT_BINARY),
    'credentials': plistlib.dumps(credentials, fmt=plistlib.FMT_BINARY),
    'credentials_xml': plistlib.dumps(credentials, fmt=plistlib.FMT_XML),
    'list_at_top': plistlib.dumps(['a', 1], fmt=plistlib.FMT_BINARY),
    'nul_key': nul_key,
    'nul_text': nul_text,
    'not_utf8': bad_utf8,
    'empty': b'',
})
write('settings', {
    'bundle_settings_xml': settings_xml,
    'bundle_settings_binary': plistlib.dumps(settings, fmt=plistlib.FMT_BINARY),
    'typed': plistlib.dumps({'Port': 18710, 'Delay': 1.5, 'On': True, 'Key': 'k', 'List': [1]},
                            fmt=plistlib.FMT_XML),
    'nul_key': nul_key,
})

storyboard = {
    'initialScene': 'Main',
    'scenes': [
        {'identifier': 'Main',
         'controller': {'class': 'ViewController', 'id': 'host', 'properties': {'title': '登录'},
                        'view': {'class': 'View', 'id': 'root', 'frame': [0, 0, 375, 667],
                                 'properties': {'backgroundColor': '#FFFFFF'},
                                 'children': [
                                     {'class': 'View', 'id': 'stack', 'frame': [0, 0, 375, 300],
                                      'anchor': ['left', 'right', 'top'], 'stack': {'spacing': 8, 'top': 16},
                                      'children': [
                                          {'class': 'Label', 'id': 'title', 'frame': [0, 0, 375, 44],
                                           'properties': {'text': '账号登录', 'font': {'size': 17, 'bold': True},
                                                          'textColor': '#333333', 'textAlignment': 'center'},
                                           'constraints': [{'id': 'titleH', 'attribute': 'height', 'constant': 44}]},
                                          {'class': 'TextField', 'id': 'name', 'frame': [16, 0, 343, 40],
                                           'properties': {'placeholder': '请输入账号'}},
                                          {'class': 'Button', 'id': 'go', 'frame': [16, 0, 343, 44],
                                           'properties': {'title': {'normal': '登录', 'selected': '登录中'},
                                                          'titleColor': '#FF8000', 'tag': 7}},
                                      ]},
                                     {'class': 'ScrollView', 'id': 'scroll', 'frame': [0, 300, 375, 200],
                                      'children': [{'class': 'TextView', 'id': 'notice', 'frame': [0, 0, 375, 400]}]},
                                     {'class': 'TableView', 'id': 'table', 'frame': [0, 500, 375, 100]},
                                     {'class': 'WebView', 'id': 'web', 'frame': [0, 600, 375, 67]},
                                 ]}},
         'connections': [
             {'kind': 'outlet', 'from': 'name', 'name': 'delegate', 'to': 'host'},
             {'kind': 'outlet', 'from': 'table', 'name': 'dataSource', 'to': 'host'},
             {'kind': 'action', 'from': 'go', 'to': 'host', 'selector': 'login:'},
             {'kind': 'segue', 'from': 'go', 'destination': 'Page', 'identifier': 'next'},
         ]},
        {'identifier': 'Page', 'controller': {'class': 'NavigationController', 'properties': {'title': '页面'}}},
    ],
}
nib = {
    'objects': [
        {'class': 'View', 'id': 'spare', 'frame': [0, 0, 10, 10]},
        {'class': 'TableViewCell', 'id': 'cell', 'frame': [0, 0, 320, 50],
         'children': [{'class': 'Label', 'id': 'nick', 'frame': [15, 0, 200, 50],
                       'properties': {'font': {'size': 15, 'bold': True}}},
                      {'class': 'ImageView', 'id': 'icon', 'frame': [280, 10, 30, 30],
                       'properties': {'image': 'por_user'}}]},
        {'class': 'CountDownButton', 'id': 'code', 'frame': [0, 0, 90, 30]},
    ],
    'connections': [{'kind': 'outlet', 'from': 'owner', 'name': 'cell', 'to': 'cell'}],
}
broken = {'initialScene': 'Nowhere',
          'scenes': [{'identifier': 'Bad',
                      'controller': {'class': 'NoSuchController', 'view': {'class': 'NoSuchView'}},
                      'connections': [{'kind': 'wire'}]},
                     {'identifier': 'Bad'},
                     'not a scene']}
write('sceneFile', {
    'storyboard': json.dumps(storyboard, ensure_ascii=False, indent=1).encode(),
    'nib': json.dumps(nib, ensure_ascii=False, indent=1).encode(),
    'broken': json.dumps(broken).encode(),
    'deep': b'{"objects":[' + b'{"class":"View","children":[' * 100 + b']}' * 100 + b']}',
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
