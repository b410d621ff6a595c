#!/usr/bin/env python3
"""Gives a git worktree a copy of this tree's build, so that it rebuilds only what differs.

A full build here takes half an hour; a worktree that starts from a copy of main's build
rebuilds only the sources it changed. Compiler outputs (the precompiled Qt header
included) embed the tree's absolute path, so the worktree's path must be exactly as
long as this tree's: every occurrence is rewritten in place, file times kept, and the
worktree's sources take this tree's file times where their content is the same.

  scripts/copia-build.py /work/wtc5      (same length as this tree's path)
"""
import filecmp
import json
import os
import shutil
import subprocess
import sys

def murmur64(dados):
    """ninja's hash of a command line, as its build log keeps it."""
    m, mascara = 0xC6A4A7935BD1E995, (1 << 64) - 1
    h = (0xDECAFBADDECAFBAD ^ (len(dados) * m)) & mascara
    inteiros = len(dados) // 8
    for i in range(inteiros):
        k = int.from_bytes(dados[i * 8:i * 8 + 8], "little")
        k = (k * m) & mascara
        k ^= k >> 47
        k = (k * m) & mascara
        h = ((h ^ k) * m) & mascara
    resto = dados[inteiros * 8:]
    if resto:
        for i in reversed(range(len(resto))):
            h ^= resto[i] << (8 * i)
        h = (h * m) & mascara
    h ^= h >> 47
    h = (h * m) & mascara
    return h ^ (h >> 47)


def refaz_log_ninja(alvo):
    """The log keys each output on a hash of its command: the rewritten commands get theirs,
    or ninja would rebuild everything as changed."""
    saida = subprocess.run(["ninja", "-C", alvo, "-t", "compdb"], check=True,
                           capture_output=True, text=True).stdout
    comandos = {e["output"]: e["command"] for e in json.loads(saida) if "output" in e}
    caminho = os.path.join(alvo, ".ninja_log")
    linhas = []
    with open(caminho) as f:
        for linha in f:
            campos = linha.rstrip("\n").split("\t")
            if len(campos) == 5 and campos[3] in comandos:
                campos[4] = format(murmur64(comandos[campos[3]].encode()), "x")
                linha = "\t".join(campos) + "\n"
            linhas.append(linha)
    with open(caminho, "w") as f:
        f.writelines(linhas)


def main():
    origem = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    destino = os.path.abspath(sys.argv[1])
    if len(destino) != len(origem):
        sys.exit(f"o caminho {destino} deve ter {len(origem)} caracteres, como {origem}")
    velho, novo = origem.encode(), destino.encode()
    alvo = os.path.join(destino, "build")
    if os.path.exists(alvo):
        shutil.rmtree(alvo)
    subprocess.run(["cp", "-a", os.path.join(origem, "build"), alvo], check=True)
    for raiz, _, arquivos in os.walk(alvo):
        for nome in arquivos:
            caminho = os.path.join(raiz, nome)
            if os.path.islink(caminho):
                ligacao = os.readlink(caminho)
                if ligacao.startswith(origem):
                    os.unlink(caminho)
                    os.symlink(destino + ligacao[len(origem):], caminho)
                continue
            with open(caminho, "rb") as f:
                dados = f.read()
            if velho not in dados:
                continue
            st = os.stat(caminho)
            with open(caminho, "wb") as f:
                f.write(dados.replace(velho, novo))
            os.utime(caminho, ns=(st.st_atime_ns, st.st_mtime_ns))
    refaz_log_ninja(alvo)
    rastreados = subprocess.run(["git", "-C", destino, "ls-files"], check=True,
                                capture_output=True, text=True).stdout.split()
    # A checkout dates every file now: the same content takes this tree's time back,
    # what differs is dated now and rebuilds.
    for rel in rastreados:
        a, b = os.path.join(origem, rel), os.path.join(destino, rel)
        if not os.path.isfile(b):
            continue
        if os.path.isfile(a) and filecmp.cmp(a, b, shallow=False):
            st = os.stat(a)
            os.utime(b, ns=(st.st_atime_ns, st.st_mtime_ns))
        else:
            os.utime(b)

if __name__ == "__main__":
    main()
