#pragma once
// The rows of one month's Convênio 57/95 file, gathered before any line is written: one
// buffer per record type, each kept in the order the file lists it (its key fields
// compared as text; rows of equal key in the order they came). The generator fills them
// through the adders, which merge rows of equal key; the file writer only reads them.
// Texts are cut to their stored widths when they are stored, so a key is always compared
// the way it will be written.
#include <QtCore/QDate>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <map>
#include <optional>

namespace convenio {

struct Linha50 {
    QString cgc, inscricao, dataEmissao, uf, modeloNf, serieNf, numNf, cfop, emitente, aliqIcms, situacao;
    double vlrTotal = 0, baseCalc = 0, vlrIcms = 0, isenta = 0, outras = 0;
    QString nomeEmiDest, obsLivroFiscal, dtEntrada, dtEmissaoOriginal, codEmiDest, especie;
    double vlrSubstTribut = 0;
    QStringList Chave() const { return {dataEmissao, numNf, serieNf, cfop, aliqIcms, cgc}; }
};

struct Linha51 {
    QString cgc, inscricao, dataEmissao, uf, serieNf, numNf, cfop, situacao;
    double vlrTotal = 0, valorIpi = 0, isenta = 0, outras = 0;
    QString dtEntrada, codEmiDest, especie;
    double baseIpi = 0, aliquotaIpi = 0;
    int geraLivroIpi = 0;
    QStringList Chave() const { return {dataEmissao, numNf, serieNf, cfop, cgc}; }
};

struct Linha53 {
    QString cgc, inscricao, dataEmissao, uf, modeloNf, serieNf, numNf, cfop, emitente;
    double baseCalc = 0, vlrIcms = 0, despesas = 0;
    QString situacao, codAntecipacao;
    QStringList Chave() const { return {dataEmissao, numNf, serieNf, cfop, cgc}; }
};

struct Linha54 {
    QString cgc, modeloNf, serieNf, numNf, cfop, cst, item, codProd;
    double quantidade = 0, valorTotal = 0, desconto = 0, baseCalc = 0, baseSubst = 0, valorIpi = 0;
    QString aliqIcms;
    QStringList Chave() const { return {serieNf, numNf, cgc, item, codProd}; }
};

struct Linha60M {
    QString dataEmissao, numSerie, maquina, modelo, cupomInicial, cupomFinal, reducaoZ, reinicioOperacao;
    double vendaBruta = 0, totalizadorGeral = 0;
    bool ecfGeral = false; // the day's reduction data were found: its grand total stands
    qint64 mapaResumo = 0;
    QStringList Chave() const { return {dataEmissao, numSerie}; }
};

struct Linha60A {
    QString dataEmissao, numSerie, aliqIcms;
    double valorTotal = 0;
    QStringList Chave() const { return {dataEmissao, numSerie, aliqIcms}; }
};

struct Linha60D {
    QString dataEmissao, numSerie, codProd;
    double valorTotal = 0, baseCalc = 0;
    QString aliqIcms;
    double valorIcms = 0, quantidade = 0;
    QStringList Chave() const { return {dataEmissao, numSerie, codProd}; }
};

struct Linha60I {
    QString dataEmissao, numSerie, codProd, modelo;
    double quantidade = 0, valorTotal = 0, baseCalc = 0, valorIcms = 0;
    QString aliqIcms, cupom, item;
    QStringList Chave() const { return {dataEmissao, numSerie, cupom, item, codProd}; }
};

struct Linha60R {
    QString codProd;
    double quantidade = 0, valorProd = 0, baseIcms = 0;
    QString aliqIcms, dtEmissao;
    QStringList Chave() const { return {codProd}; }
};

struct Linha61 {
    QString dataEmissao, modeloNf, serieNf, subSerie, nfInic, nfFim;
    double vlrTotal = 0, baseCalc = 0, vlrIcms = 0, isenta = 0, outras = 0;
    QString aliqIcms, cfop;
    QStringList Chave() const { return {dataEmissao, modeloNf, serieNf, subSerie}; }
};

struct Linha61R {
    QString mesAno, codProd;
    double quantidade = 0, valorBruto = 0, baseIcms = 0;
    QString aliquotaIcms;
    QStringList Chave() const { return {mesAno, codProd, aliquotaIcms}; }
};

struct Linha75 {
    QString dtInic, dtFim, codProd, codNcm, descricao, unidade, cst, aliqIpi, aliqIcms, reducaoBase, baseSubst;
    QStringList Chave() const { return {codProd}; }
};

// One record type's rows in the order of the file.
template <class Linha> class TBuffer {
public:
    using Mapa = std::multimap<QStringList, Linha>;

    Linha* Localiza(const QStringList& chave)
    {
        const auto it = linhas_.find(chave);
        return it == linhas_.end() ? nullptr : &it->second;
    }
    const Linha* Localiza(const QStringList& chave) const
    {
        const auto it = linhas_.find(chave);
        return it == linhas_.end() ? nullptr : &it->second;
    }
    // Rows of equal key stay in the order they were appended.
    Linha& Acrescenta(Linha linha)
    {
        QStringList chave = linha.Chave();
        return linhas_.emplace(std::move(chave), std::move(linha))->second;
    }
    // The rows whose key begins with `prefixo`, in order.
    template <class F> void ParaCada(const QStringList& prefixo, F&& f) const
    {
        for (auto it = linhas_.lower_bound(prefixo); it != linhas_.end(); ++it) {
            // Compared in place: the writer walks every line of the month through here.
            if (it->first.size() < prefixo.size() || !std::equal(prefixo.begin(), prefixo.end(), it->first.begin()))
                break;
            f(it->second);
        }
    }
    const Mapa& Linhas() const { return linhas_; }
    Mapa& Linhas() { return linhas_; }
    int Tamanho() const { return int(linhas_.size()); }
    void Limpa() { linhas_.clear(); }

private:
    Mapa linhas_;
};

// What record 75 needs of a product row.
struct Produto75 {
    QString descricao, unidadeSaida, codTribut00, codigoNcm;
    double aliqIpi = 0, aliqIcmsReg00 = 0, baseIcmsReg00 = 0, percBaseSubsTribSaida = 0, preco = 0;
};

// The product register as record 75 reads it; the database answers it in the generator,
// a table in the tests.
class TConsultaProduto75 {
public:
    virtual ~TConsultaProduto75() = default;
    virtual std::optional<Produto75> Busca(const QString& codProd) = 0;
};

// 1 up to 2002, 2 in 2003, 3 from 2004 on: the layouts changed with the period's end.
int CodigoConvenio(const QDate& fim);
// The last day of the date's month.
QDate UltimoDiaMes(const QDate& data);

class TRegistrosConvenio {
public:
    explicit TRegistrosConvenio(TConsultaProduto75& produtos) : produtos_(produtos) {}

    void LimpaTabelas();
    // The month whose first and last days every record 75 carries.
    void DefineInicio(const QDate& inicio) { inicio_ = inicio; }
    // The current invoice's IPI-book switch, copied into every record 51 row.
    void DefineLivroIpi(int valor) { livroIpi_ = valor; }

    // Merging adders: a row of the same key is found or appended (key and first-time
    // fields), the other texts overwrite, every amount is rounded to cents and added.
    void AdicionaRegistro50(const Linha50& dados);
    void AdicionaRegistro51(const Linha51& dados);
    void AdicionaRegistro53(const Linha53& dados);
    void AdicionaRegistro61(const Linha61& dados, const QString& numeroNota);
    void AdicionaRegistro61R(const Linha61R& dados);
    // Appends the item as given (valorTotal is the net value plus the discount).
    void AdicionaRegistro54(const Linha54& dados);
    // The product's row, once; a code the register lacks gets a warning and no row.
    void AdicionaRegistro75(const QString& codigo);

    void RegistraAviso(const QString& texto) { avisos_ << texto; }
    const QStringList& Avisos() const { return avisos_; }

    TBuffer<Linha50> Tipo50;
    TBuffer<Linha51> Tipo51;
    TBuffer<Linha53> Tipo53;
    TBuffer<Linha54> Tipo54;
    TBuffer<Linha60M> Tipo60M;
    TBuffer<Linha60A> Tipo60A;
    TBuffer<Linha60D> Tipo60D;
    TBuffer<Linha60I> Tipo60I;
    TBuffer<Linha60R> Tipo60R;
    TBuffer<Linha61> Tipo61;
    TBuffer<Linha61R> Tipo61R;
    TBuffer<Linha75> Tipo75;

private:
    TConsultaProduto75& produtos_;
    QDate inicio_;
    int livroIpi_ = 0;
    QStringList avisos_;
    QSet<QString> ausentes_;
};

// The state registration as stored: "ISENTO" when blank.
QString InscricaoOuIsento(const QString& inscricao);

} // namespace convenio
