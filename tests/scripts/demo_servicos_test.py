#!/usr/bin/env python3
"""The pharmacy services' stand-ins started a second time while the first still serves: the
second says, in Portuguese, which one runs and how to stop it, and starts nothing; once the
first is stopped, the folder is free again. The stand-ins are stubs that only wait.
"""
import os
import signal
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
DEMO_SERVICOS = os.path.join(ROOT, 'scripts', 'demo-servicos.sh')
LIMITE_S = 60


def wait_for(condition):
    fim = time.monotonic() + LIMITE_S
    while not condition():
        if time.monotonic() > fim:
            return False
        time.sleep(0.05)
    return True


class DemoServicos(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix='vorpane-servicos-')
        self.home = os.path.join(self.tmp.name, 'demo')
        os.makedirs(self.home)
        with open(os.path.join(self.home, 'VorpaneECF.Ini'), 'w') as f:
            f.write('[FARMACIAS]\r\nCAMINHO_AUT_PRE_VENDA=C:\\FP\\ENVIO\r\n')
        stub = os.path.join(self.tmp.name, 'espera')
        with open(stub, 'w') as f:
            f.write('#!/bin/sh\nexec sleep 600\n')
        os.chmod(stub, 0o755)
        self.env = dict(os.environ, FARMPOPSIM=stub, CDLSIM=stub)
        self.ativo = os.path.join(self.home, 'demo-servicos.pid')

    def tearDown(self):
        self.tmp.cleanup()

    def start(self, modo):
        return subprocess.Popen(['bash', DEMO_SERVICOS, self.home, modo], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, start_new_session=True)

    def test_a_second_start_says_one_runs_and_how_to_stop_it(self):
        primeiro = self.start('recusa')
        try:
            if not wait_for(lambda: os.path.exists(self.ativo) or primeiro.poll() is not None):
                self.fail('the first never started')
            if primeiro.poll() is not None:
                saida = primeiro.stdout.read()
                if 'porta 7100' in saida:
                    self.skipTest('another program holds 127.0.0.1:7100 on this machine')
                self.fail(saida)
            segundo = self.start('aceita')
            saida, _ = segundo.communicate(timeout=LIMITE_S)
            self.assertEqual(segundo.returncode, 1, saida)
            self.assertIn('já há um demo-servicos.sh servindo %s (processo %d, o CDL responde "recusa")'
                          % (self.home, primeiro.pid), saida)
            self.assertIn('kill %d' % primeiro.pid, saida)
            self.assertIsNone(primeiro.poll(), 'the first goes on serving')
            with open(self.ativo) as f:
                self.assertEqual(f.read().split(), [str(primeiro.pid), 'recusa'])
        finally:
            if primeiro.poll() is None:
                os.killpg(primeiro.pid, signal.SIGTERM)
            primeiro.communicate(timeout=LIMITE_S)
        self.assertFalse(os.path.exists(self.ativo), 'a stopped one leaves the folder free')


if __name__ == '__main__':
    unittest.main()
