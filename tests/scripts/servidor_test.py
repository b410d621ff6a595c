#!/usr/bin/env python3
"""The private server's script and the demo folder's --servidor on what an owner meets after the
first start: a start while the server runs, a start whose port another program took, a till
pointed at a stopped server, a till of a shop whose database is gone, and the fuel-station
switch on a till whose fuellings cannot be recorded. Each leaves the shop as it was.

    servidor_test.py CRIABANCO
"""
import os
import socket
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
FBSERVER = os.path.join(ROOT, 'scripts', 'fbserver.sh')
DEMO_HOME = os.path.join(ROOT, 'scripts', 'demo-home.sh')
CRIABANCO = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'bin', 'CriaBanco')


def run(*args, **extra_env):
    env = dict(os.environ, CRIABANCO=CRIABANCO, **extra_env)
    r = subprocess.run(['bash', *args], capture_output=True, text=True, env=env, timeout=600)
    return r.returncode, r.stdout + r.stderr


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def port_of(server):
    with open(os.path.join(server, 'root', 'firebird.conf')) as f:
        return int(next(l for l in f if l.startswith('RemoteServicePort')).split('=')[1])


class Servidor(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix='vorpane-servidor-')
        self.server = os.path.join(self.tmp.name, 'loja')
        self.till = os.path.join(self.tmp.name, 'caixa1')
        self.database = os.path.join(self.server, 'root', 'data', 'VORPANE.FDB')
        code, out = run(FBSERVER, 'start', self.server)
        self.assertEqual(code, 0, out)
        code, out = run(DEMO_HOME, self.till, '--servidor', self.server)
        self.assertEqual(code, 0, out)
        self.assertTrue(os.path.isfile(self.database), out)

    def tearDown(self):
        run(FBSERVER, 'stop', self.server)
        self.tmp.cleanup()

    def shop(self):
        """The shop's fuel-station mode and shifts, read through the server when it runs."""
        if not os.path.exists(os.path.join(self.server, 'pid')):
            return None
        with open(os.path.join(self.server, 'password')) as f:
            password = f.read()
        sql = ("connect '127.0.0.1/%d:%s' user 'SYSDBA' password '%s';\n"
               "select UsaPosto, (select count(*) from mvturno) from ParamEcf;\n" % (port_of(self.server), self.database, password))
        r = subprocess.run(['isql-fb', '-q'], input=sql, capture_output=True, text=True, timeout=120)
        return r.stdout.split()[-2:]

    def kept(self):
        """What a till relies on: the password, the port, the shop's database and the till's settings."""
        return (read(os.path.join(self.server, 'password')), port_of(self.server),
                os.path.getsize(self.database) if os.path.exists(self.database) else None,
                read(os.path.join(self.till, 'VorpaneECF.Ini')), self.shop())

    def test_each_case_keeps_the_shop_and_says_what_to_do(self):
        def start_while_running():
            pid = read(os.path.join(self.server, 'pid'))
            code, out = run(FBSERVER, 'start', self.server)
            self.assertEqual(read(os.path.join(self.server, 'pid')), pid, 'the running server stays')
            return code, out

        def start_on_a_taken_port():
            run(FBSERVER, 'stop', self.server)
            with socket.socket() as other:
                other.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # past the server's last connections
                other.bind(('127.0.0.1', port_of(self.server)))
                other.listen()
                code, out = run(FBSERVER, 'start', self.server)
            self.assertFalse(os.path.exists(os.path.join(self.server, 'pid')), 'no server was left running')
            return code, out

        def till_on_a_stopped_server():
            run(FBSERVER, 'stop', self.server)
            return run(DEMO_HOME, self.till, '--servidor', self.server)

        def till_of_a_shop_whose_database_is_gone():
            os.rename(self.database, self.database + '.fora')
            code, out = run(DEMO_HOME, self.till, '--servidor', self.server)
            self.assertFalse(os.path.exists(self.database), 'no empty shop was made in its place')
            os.rename(self.database + '.fora', self.database)
            return code, out

        def fuel_station_whose_fuellings_fail():
            self.assertEqual(self.shop(), ['N', '0'])
            return run(DEMO_HOME, self.till, '--posto', BOMBASIM='false')

        cases = [
            (start_while_running, 0, 'fbserver: already listening on 127.0.0.1:%d' % port_of(self.server)),
            (start_on_a_taken_port, 1, 'run again: bash scripts/fbserver.sh start %s' % self.server),
            (till_on_a_stopped_server, 1, 'start it again with: bash scripts/fbserver.sh start %s' % self.server),
            (till_of_a_shop_whose_database_is_gone, 1, 'nothing was changed'),
            (fuel_station_whose_fuellings_fail, 1, 'the fuel-station mode stays off'),
        ]
        for case, expected_code, said in cases:
            with self.subTest(case.__name__):
                before = self.kept()
                try:
                    code, out = case()
                finally:
                    started = run(FBSERVER, 'start', self.server)
                self.assertEqual(code, expected_code, out)
                self.assertIn(said, out)
                self.assertEqual(started[0], 0, started[1])
                self.assertEqual(self.kept(), before)

    def test_fuel_switch_on_a_server_till_names_the_shop(self):
        """The mode, the shift and the fuellings are the shop's database's, and the switch says so."""
        bombasim = os.path.join(os.path.dirname(CRIABANCO), 'bombasim')
        code, out = run(DEMO_HOME, self.till, '--posto', BOMBASIM=bombasim)
        self.assertEqual(code, 0, out)
        self.assertEqual(self.shop(), ['S', '1'])
        self.assertIn('is a fuel station, for every till on it', out)
        self.assertIn("the two fuellings waiting are the shop's", out)
        self.assertNotIn('%s is a fuel station' % self.till, out)


if __name__ == '__main__':
    unittest.main()
