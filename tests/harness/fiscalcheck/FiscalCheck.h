#pragma once
// An independent reader of the fiscal files the till writes: the layouts are data typed
// from the tables of the file rules, never the writer's code (CMake keeps this library
// from linking fiscal/). It answers findings, each naming line, record, field, columns
// and the text found, so a test can show exactly what broke.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

namespace fiscalcheck {

enum class Tipo {
    Texto,   // anything 1252 holds
    Digitos, // 0-9 only
    Data,    // YYYYMMDD, a real date or the zero date 18991230
    DataDMA, // DDMMYYYY
    Hora,    // hhmmss
    Letra,   // one of `letras`
};

struct Campo {
    QString nome;
    int inicio = 0; // from 1
    int largura = 0;
    Tipo tipo = Tipo::Texto;
    QString letras = {};
};

struct Registro {
    QString codigo;
    int tamanho = 0;
    QList<Campo> campos;
};

struct Achado {
    int linha = 0; // from 1; 0 for the file as a whole
    QString registro;
    QString campo;
    int coluna = 0;
    int largura = 0;
    QString texto;
    QString regra;
};

// One line of the file as read, with its fields by name.
struct LinhaLida {
    int numero = 0;
    QString registro;
    QString texto;
    const Registro* leiaute = nullptr;
    QString Valor(const QString& campo) const; // empty for a field the record lacks
};

using Regras = std::function<void(const QList<LinhaLida>& linhas, QList<Achado>& achados)>;
// What a family's rules report: a finding on line `l` as a whole (no column), naming the
// field it concerns, if any, and the text found.
void Acha(QList<Achado>& achados, const LinhaLida& l, const QString& campo, const QString& regra,
          const QString& texto = {});

struct Familia {
    QString nome;
    int larguraCodigo = 2;
    QString cabecalho;
    QString trailer;       // empty: the file has none
    QString campoContagem; // field of the trailer that counts the details
    QStringList detalhes;  // the records it counts
    QList<Registro> registros;
    Regras regras; // the family's cross-record rules
};

QList<Achado> Verifica(const QByteArray& arquivo, const Familia& familia);
// The findings one per line, for a test's failure message.
QString Descreve(const QList<Achado>& achados);
// The lines of a file (without CR LF and without the EAD line), decoded from 1252.
QList<LinhaLida> Linhas(const QByteArray& arquivo, const Familia& familia);

// The families of the till's files.
const Familia& Mercadorias();  // TabMerc.txt and TabServ.txt: P1, P2, P9
const Familia& Estoque();      // ArqEstoque.txt: E1, E2, E9
const Familia& DavEmitidos();  // ArqDAVEmitidos.txt: D1, D2, D9
const Familia& MovimentoEcf(); // the register file of one fiscal printer: R01 to R07
// The Convênio 57/95 file of a month, in the layouts of convention code 1, 2 or 3. With
// `calculado`, also the sums that hold when the 60 records were computed from the items.
Familia Convenio5795(int codigo, bool calculado = false);

// The "|"-separated file of the period's sales: each line's register and field count,
// the closing counts of blocks 0, C, H and 9 and of the file, the table of block 9 against
// the registers present, and per day of a printer Σ C420 = Σ C425 and no coupon twice.
QList<Achado> VerificaAtoCotepe(const QByteArray& arquivo);

} // namespace fiscalcheck
