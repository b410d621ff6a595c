#pragma once
// Shared routines of the till: padding and aligning for fixed-width files and printed
// reports, rounding with the till's decimals, number and date checks, CPF and CNPJ,
// the scrambling of INI values, the grand-total store and its integrity check.
// Numbers are written and read the Brazilian way by our own code, never by the locale.
// The routines that take widgets live in core/config/forms/FuncoesForms.h.
#include "core/config/FuncoesNumeros.h"
#include "core/config/ISincronizaVendas.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <optional>

class IImpressoraFuncoes;
class IBancoFuncoes;

// The settings the routines read: by default those of the settings object in the
// context (its defaults while none is installed); tests give their own values.
struct TParamsFuncoes {
    QString TRUNCARRED = QStringLiteral("A");
    int NDECIMAISVALOR = 3;
    int NDECIMAISQUANT = 3;
    bool LOG = false; // as read at start-up
    QString MARCA;
    QString CODEMPRESA;
    QString HistCliBdServ;
    bool SincronizarVenda = false;
    bool UsaProxy = false;
};

class TFuncoesVorpane {
public:
    using FonteParams = std::function<TParamsFuncoes()>;
    using FonteImpressora = std::function<IImpressoraFuncoes*()>;
    using FonteBanco = std::function<IBancoFuncoes*()>;

    TFuncoesVorpane();
    virtual ~TFuncoesVorpane();

    void DefineParams(FonteParams fonte);
    void DefineImpressora(FonteImpressora fonte);
    void DefineBanco(FonteBanco fonte);
    void DefineFabricaSincronizacao(FabricaSincronizaVendas fabrica);

    // Texts (n is a width).
    QString PreencheZeros(const QString& texto, int n) const;
    QString FormataNumeroZeros(qint64 numero, int n) const;
    QString AlinhaDireita(const QString& texto, int n) const;
    QString AlinhaEsquerda(const QString& texto, int n, bool corta) const;
    QString CentralizaTexto(const QString& texto, int n) const;
    QString Espacos(int quantidade) const;
    QString RepeteTexto(const QString& texto, int vezes) const;
    QString PreencheTexto(const QString& texto, const QString& preenchimento, bool aEsquerda, int n) const;
    QString SomenteNumeros(const QString& texto) const;
    QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo) const;
    bool ContemTexto(const QString& parte, const QString& texto) const;
    // The 1252 code of the first character (0 for an empty text).
    int CodigoCaractere(const QString& texto) const;
    QString RemoveAcentos(const QString& texto) const;
    // Wraps every line at the column count (at blanks, hyphens, tabs); a word that
    // still does not fit is cut into pieces of 50. Lines are joined with CR LF.
    void QuebraLinhas(const QString& texto, int colunas, QString& saida) const;
    QString LetraColuna(int coluna) const;

    // Numbers.
    QString MascaraDecimais(int n) const;
    QString FormataDecimais(int n, double valor) const;
    QString FormataValorAlinhado(const QString& mascara, double valor) const;
    // Zero-filled to n; raises ErroConversao when the amount does not fit in n.
    QString FormataValorZeros(int n, int decimais, double valor) const;
    double TextoParaValor(const QString& texto) const;
    int TextoParaInteiro(const QString& texto) const;
    bool VerificaNumerico(const QString& texto) const;
    double ArredondaDecimais(int n, double valor) const;
    double TruncaDecimais(int n, double valor) const;
    double ArredondaAcima(int n, double valor) const;
    double AjustaDecimais(int n, double valor) const;
    double AjustaQuantidade(double valor) const;
    double AjustaValor(double valor) const;
    // "1" non-incidence, "2" tax substitution, "3" exempt (rate set to 0), else empty.
    QString TipoAliquotaZero(const QString& codigo, double& aliquota) const;
    QVariant EscolheValor(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) const;

    // Dates and documents.
    QString CompletaData(const QString& data) const;
    bool ValidaCpfCnpj(const QString& digitos, const QString& tipoPessoa) const;
    QString DigitoCnpj(const QString& digitos) const;
    QString ProximoDiaSemana(int diaSemana, const QString& data) const;
    QString CalculaVencimentoQuinzenal(int diaVencimento, int diasCarencia, const QString& data) const;
    double CalculaJuros(const QString& tipo, int diasCarencia, const QDate& vencimento, double taxaMensal,
                        double valor) const;
    QString DescricaoTipoMovimento(const QString& codigo) const;
    QString NaturezaTipoMovimento(const QString& codigo) const;

    // INI values, log, grand total, files, services.
    // Each of the first n characters as its three-digit 1252 code, last character first.
    // Raises plataforma::ErroCodePage for a character that 1252 lacks.
    QString CodificaIni(const QString& texto, int n) const;
    // Raises ErroConversao (without the value) when a group is not a 1252 code.
    QString DecodificaIni(const QString& codificado, int n) const;
    // A value stored scrambled in an INI (all its characters); none when it is not one.
    std::optional<QString> DecodificaGuardado(const QString& guardado) const;
    // One step-log line when LOG was "SIM" at start-up (and still is).
    void GravaLog(const QString& texto) const;
    // The printer's grand total, scrambled, into [LOCALCONFIG] GRANDETOTAL of
    // VorpaneECF.Ini; a failed write raises plataforma::ErroIni.
    void GravaGT() const;
    // The grand total GravaGT stored last; none when there is none or it is unreadable.
    std::optional<QString> LeGTGuardado() const;
    bool VerificaSerieGT() const;
    // "Arquivos Fiscais/" in the base folder, created when missing; ends with "/".
    QString PastaArquivosFiscais() const;

    // EAD signature of fiscal files (core/config/AssinaturaEAD.h); failures raise ead::ErroAssinaturaEAD.
    void AssinaEAD(const QString& arquivo) const;
    void AssinaEADLista(QStringList& linhas) const;
    QByteArray MontaBlocoMD5(const QString& arquivo) const;
    QString CriptografaRSA(const QString& caminhoChave, const QByteArray& bloco) const;
    // Never raises: a failure is shown and the client made afresh next time.
    void SincronizaVendas();

    // Where the routines take settings, printer and database from (the last two raise
    // std::logic_error when none was given).
    TParamsFuncoes Params() const;
    IImpressoraFuncoes& Impressora() const;
    IBancoFuncoes& Banco() const;

private:
    void GravaGrandeTotal(const QString& grandeTotal) const;

    FonteParams fonteParams_;
    FonteImpressora fonteImpressora_;
    FonteBanco fonteBanco_;
    FabricaSincronizaVendas fabricaSincronizacao_;
    std::unique_ptr<ISincronizaVendas> sincronizacao_;
};

// The shared instance of the program, made first at start-up.
std::unique_ptr<TFuncoesVorpane> CriaFuncoesVorpane();

// Reads a "dd/mm/yyyy" or "dd/mm/yy" date (two-digit years below 50 are 20yy);
// raises ErroConversao for anything else.
QDate LeDataBr(const QString& texto);
