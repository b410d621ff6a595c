#pragma once
// Small tables built byte by byte, so a test states the layout it expects instead of
// trusting the layer to write what it reads.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtEndian>

namespace dbfteste {

struct Coluna {
    const char* nome;
    char tipo;
    int tamanho;
    int decimais = 0;
};

inline QByteArray Cabecalho(const QList<Coluna>& colunas, quint32 registros, quint8 idioma = 0x00)
{
    bool memo = false;
    int tamanhoRegistro = 1;
    for (const auto& c : colunas) {
        memo = memo || c.tipo == 'M';
        tamanhoRegistro += c.tamanho;
    }
    QByteArray h(32, '\0');
    h[0] = char(memo ? 0x83 : 0x03);
    h[1] = char(126);
    h[2] = 12;
    h[3] = 13;
    qToLittleEndian<quint32>(registros, h.data() + 4);
    qToLittleEndian<quint16>(quint16(32 + 32 * colunas.size() + 1), h.data() + 8);
    qToLittleEndian<quint16>(quint16(tamanhoRegistro), h.data() + 10);
    h[29] = char(idioma);
    for (const auto& c : colunas) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(c.nome)), c.nome);
        d[11] = c.tipo;
        // A text wider than 255 keeps its high byte where the decimals go, as Clipper does.
        d[16] = char(c.tamanho & 0xFF);
        d[17] = char(c.tipo == 'C' ? c.tamanho >> 8 : c.decimais);
        h += d;
    }
    h += char(0x0D);
    return h;
}

inline void Grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

inline QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// An empty table (and its memo file when a column is M).
inline void CriaTabela(const QString& caminho, const QList<Coluna>& colunas, quint8 idioma = 0x00)
{
    const QByteArray h = Cabecalho(colunas, 0, idioma);
    Grava(caminho, h + char(0x1A));
    if (h[0] == char(0x83)) {
        QByteArray dbt(512, '\0');
        qToLittleEndian<quint32>(1, dbt.data());
        QString memo = caminho;
        memo.chop(4);
        Grava(memo + ".DBT", dbt);
    }
}

} // namespace dbfteste

namespace dbfteste {

// An empty NTX: the header as Clipper writes it and an empty root page at 1024.
inline QByteArray CabecalhoNtx(const char* expressao, int tamanhoChave, bool unico = false, bool descendente = false,
                               const char* condicao = "")
{
    const int item = tamanhoChave + 8;
    int maximo = (1024 - 2) / (item + 2) - 1;
    maximo -= maximo % 2;
    QByteArray h(1024, '\0');
    qToLittleEndian<quint16>(6, h.data());
    qToLittleEndian<quint32>(1024, h.data() + 4);
    qToLittleEndian<quint16>(quint16(item), h.data() + 12);
    qToLittleEndian<quint16>(quint16(tamanhoChave), h.data() + 14);
    qToLittleEndian<quint16>(quint16(maximo), h.data() + 18);
    qToLittleEndian<quint16>(quint16(maximo / 2), h.data() + 20);
    h.replace(22, int(qstrlen(expressao)), expressao);
    h[278] = char(unico);
    h[280] = char(descendente);
    h.replace(282, int(qstrlen(condicao)), condicao);
    QByteArray raiz(1024, '\0');
    for (int i = 0; i <= maximo; ++i)
        qToLittleEndian<quint16>(quint16(2 + 2 * (maximo + 1) + i * item), raiz.data() + 2 + 2 * i);
    return h + raiz;
}

} // namespace dbfteste
