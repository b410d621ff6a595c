// The read-only side of TElgin: counters and dates, the last Z's data, the fiscal-memory
// readings and the files of the fiscal menu. Most of it is elgin.dll inside the bracket.
#include "devices/elgin/classElgin.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "devices/elgin/FuncoesElgin.h"
#include "devices/kit/ArquivosDriver.h"
#include "devices/kit/CamposReducaoZ.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <tuple>

namespace {

// Day first with a four-digit year, whatever the machine's locale: 5 March 2024 becomes
// "05/03/2024". An invalid QDate gives an empty text.
QString DataBr(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// "ddmmyy" as "dd/mm/yy" completed to four digits; empty for a printer that has none yet.
QString DataCurta(const QString& ddmmyy)
{
    // Six zeros count as no date, and a reply shorter than six characters cannot be sliced into
    // day, month and year. Both end as an empty text, which is what the callers test for.
    if (ddmmyy.size() < 6 || ddmmyy.left(6) == QLatin1String("000000"))
        return {};
    // "150324" is cut into "15/03/24" and leaves CompletaData as "15/03/2024".
    return Funcoes()->CompletaData(ddmmyy.mid(0, 2) + u'/' + ddmmyy.mid(2, 2) + u'/' + ddmmyy.mid(4, 2));
}

// Turns "143005" into "14:30:05" by position alone, with no check on the length. An empty text
// would come out as "::", so a caller whose reply may be blank has to test it first.
QString HoraCurta(const QString& hhmmss)
{
    return hhmmss.mid(0, 2) + u':' + hhmmss.mid(2, 2) + u':' + hhmmss.mid(4, 2);
}

// The file the readings to file write beside: the system folder's copy of the library's
// settings when there is one, else the base folder's; both under the base folder.
QString ArquivoIniElgin()
{
    const QString sistema = CaminhoArquivoBiblioteca(QStringLiteral("C:\\WINDOWS\\system32\\Elgin.ini"));
    return QFileInfo::exists(sistema) ? sistema : plataforma::CaminhoBase(QStringLiteral("Elgin.ini"));
}

} // namespace

// Runs one elgin.dll query that answers in a single text buffer. The buffer is sized here and lent
// to the callback, which only has to name the function; ChamaElgin does the port handover and
// reports a failure. An empty result can mean either a failed call or a blank reply, so callers
// cannot tell the two apart.
QString TElgin::Consulta(const std::function<std::optional<int>(char*)>& chamada, int tamanho)
{
    TBufferResposta resposta(tamanho);
    if (!ChamaElgin([&] { return chamada(resposta.Dados()); }))
        return {};
    return resposta.TextoSemBrancos();
}

// Numeric counterpart of Consulta, which keeps the two failures apart. A call that did not succeed
// gives nullopt, already reported by ChamaElgin; a reply that is not a number, blanks included,
// raises ErroConversao. "000123" gives 123.
std::optional<int> TElgin::Contador(const std::function<std::optional<int>(char*)>& chamada, int tamanho)
{
    TBufferResposta resposta(tamanho);
    if (!ChamaElgin([&] { return chamada(resposta.Dados()); }))
        return std::nullopt;
    bool ok = false;
    const int n = resposta.TextoSemBrancos().toInt(&ok);
    // The message quotes the reply untrimmed, so stray blanks show. The raise happens after
    // ChamaElgin has returned, with the interpreter's reopening already attempted.
    if (!ok)
        throw ErroConversao(
            (QStringLiteral("Contador inválido da impressora: \"") + resposta.Texto() + u'"').toStdString());
    return n;
}

void TElgin::RetornaVersaoFirmware(QString& texto)
{
    texto = Consulta([this](char* b) { return elgin_->VersaoFirmware(b); }, 8);
}

// Writes to the caller's text only when the query succeeds, unlike the other text getters here
// that clear it. EspelhoMfd depends on this: it passes in "0" and expects to find it still there
// after a failure.
void TElgin::RetornaSubstituicoesProprietario(QString& texto)
{
    TBufferResposta resposta(4);
    if (ChamaElgin([&] { return elgin_->NumeroSubstituicoesProprietario(resposta.Dados()); }))
        texto = resposta.TextoSemBrancos();
}

// LeArredondamento owns the buffer and fills the answer; this side supplies only the query,
// wrapped in the port handover.
void TElgin::RetornaArredondamento(QString& texto)
{
    LeArredondamento(
        [this](TBufferResposta& flag) { return ChamaElgin([&] { return elgin_->VerificaTruncamento(flag.Dados()); }); },
        texto);
}

// Date and hour of the last reduction come from one query in two buffers of six characters,
// "ddmmyy" and "hhmmss". On failure neither output is touched, so callers must look at the result
// before using them.
bool TElgin::DataHoraReducao(QString& data, QString& hora)
{
    TBufferResposta d(6), h(6);
    if (!ChamaElgin([&] { return elgin_->DataHoraReducao(d.Dados(), h.Dados()); }))
        return false;
    data = d.Texto();
    hora = h.Texto();
    return true;
}

// Asks for the pair and keeps the date; RetornaHoraUltimaReducao repeats the query for the hour.
// Reading both therefore closes and reopens the interpreter twice.
void TElgin::RetornaDataUltimaReducao(QString& texto)
{
    QString data, hora;
    texto = DataHoraReducao(data, hora) ? DataCurta(data) : QString();
}

void TElgin::RetornaHoraUltimaReducao(QString& texto)
{
    QString data, hora;
    texto = DataHoraReducao(data, hora) ? HoraCurta(hora) : QString();
}

// The day the last reduction belongs to, queried separately from the moment it was made. The text
// is cleared first, so empty covers both a failed call and a date of zeros; RetornaDadosReducaoZ
// takes that as having no reduction to report.
void TElgin::RetornaDataMovimentoUltimaReducao(QString& texto)
{
    TBufferResposta d(6);
    texto.clear();
    if (ChamaElgin([&] { return elgin_->DataMovimentoUltimaReducaoMFD(d.Dados()); }))
        texto = DataCurta(d.Texto());
}

void TElgin::RetornaCRZ(QString& texto)
{
    texto = Consulta([this](char* b) { return elgin_->NumeroReducoes(b); }, 4);
}

// The library gives the opening and closing totals together and needs both buffers, though only
// the closing one is kept. The text stays as digits, with no decimal separator added.
void TElgin::RetornaGrandeTotal(QString& texto)
{
    TBufferResposta inicial(18), final(18);
    texto.clear();
    if (ChamaElgin([&] { return elgin_->InicioFimGTsMFD(inicial.Dados(), final.Dados()); }))
        texto = final.TextoSemBrancos();
}

// A failed call comes back as 0, so 0 does not prove that the printer has issued nothing. A reply
// that is not a number still raises from Contador. The other counters built on Contador follow the
// same rule.
int TElgin::RetornaNumeroCOO()
{
    return Contador([this](char* b) { return elgin_->NumeroCupom(b); }, 6).value_or(0);
}

int TElgin::RetornaGNF()
{
    return Contador([this](char* b) { return elgin_->NumeroOperacoesNaoFiscais(b); }, 6).value_or(0);
}

int TElgin::RetornaGRG()
{
    return Contador([this](char* b) { return elgin_->ContadorRelatoriosGerenciaisMFD(b); }, 6).value_or(0);
}

int TElgin::RetornaCCF()
{
    return Contador([this](char* b) { return elgin_->ContadorCupomFiscalMFD(b); }, 6).value_or(0);
}

// Does not go through Contador because that would raise on a blank reply, which is a normal answer
// here. Blanks and a failed call give 0; other text that is not a number raises.
int TElgin::RetornaCDC()
{
    TBufferResposta resposta(4);
    if (!ChamaElgin([&] { return elgin_->ContadorComprovantesCreditoMFD(resposta.Dados()); }))
        return 0;
    // A printer that never printed a voucher answers blanks.
    if (resposta.TextoSemBrancos().isEmpty())
        return 0;
    bool ok = false;
    const int n = resposta.TextoSemBrancos().toInt(&ok);
    if (!ok)
        throw ErroConversao(
            (QStringLiteral("Contador inválido da impressora: \"") + resposta.Texto() + u'"').toStdString());
    return n;
}

// One reply of twelve characters holds date and hour together: "150324143005" splits into "150324"
// and "143005". The outputs are set only on success.
bool TElgin::UltimoDocumento(QString& data, QString& hora)
{
    TBufferResposta resposta(12);
    if (!ChamaElgin([&] { return elgin_->DataHoraUltimoDocumentoMFD(resposta.Dados()); }))
        return false;
    data = resposta.Texto().left(6);
    hora = resposta.Texto().mid(6, 6);
    return true;
}

QDate TElgin::RetornaDataUltimoDocumento()
{
    QString data, hora;
    if (!UltimoDocumento(data, hora))
        return {};
    // A printer with no usable date yields an empty text from DataCurta, and text that LeDataBr
    // cannot read raises. The caller gets a null QDate instead of the exception, the same answer
    // as for a failed query.
    try {
        return LeDataBr(DataCurta(data));
    } catch (const ErroConversao&) {
        return {};
    }
}

void TElgin::RetornaHoraUltimoDocumento(QString& texto)
{
    QString data, hora;
    texto = UltimoDocumento(data, hora) ? HoraCurta(hora) : QString();
}

// The hour is stripped of blanks while the date is kept as it came. That lets
// RetornaHoraSoftwareBasico recognise a missing hour by isEmpty(), and DataCurta handles a missing
// date by itself.
bool TElgin::SoftwareBasico(QString& data, QString& hora)
{
    TBufferResposta d(6), h(6);
    if (!ChamaElgin([&] { return elgin_->DataHoraSoftwareBasico(d.Dados(), h.Dados()); }))
        return false;
    data = d.Texto();
    hora = h.TextoSemBrancos();
    return true;
}

void TElgin::RetornaDataSoftwareBasico(QString& texto)
{
    QString data, hora;
    texto = SoftwareBasico(data, hora) ? DataCurta(data) : QString();
}

void TElgin::RetornaHoraSoftwareBasico(QString& texto)
{
    QString data, hora;
    texto.clear();
    // Without the second test a blank hour would be shown as "::".
    if (SoftwareBasico(data, hora) && !hora.isEmpty())
        texto = HoraCurta(hora);
}

// The last Z.

std::unique_ptr<TDadosReducaoZ> TElgin::RetornaDadosReducaoZ()
{
    // Builds the whole record from one comma-separated reply, completed by the separate getters
    // for what is read elsewhere. Null means the query failed or there is no last reduction; a
    // missing or unreadable field raises ErroConversao instead, so a half-filled record is never
    // returned. The caller owns the result.
    TBufferResposta resposta(1278);
    if (!ChamaElgin([&] { return elgin_->DadosUltimaReducaoMFD(resposta.Dados()); }))
        return nullptr;
    QStringList campos = resposta.Texto().split(u',');
    for (QString& c : campos)
        c = c.trimmed();
    // Fields are counted from zero and cut to the width asked for. An index beyond the reply
    // raises with its number, where campos.at would be out of range.
    const auto campo = [&](int n, int largura) {
        if (n >= campos.size())
            throw ErroConversao(QStringLiteral("Campo %1 ausente na última redução Z.").arg(n).toStdString());
        return campos.at(n).left(largura);
    };
    // Amounts arrive as digits with the last two as decimals: "00000000012345" is 123.45. The
    // field number serves only the error text.
    const auto valor = [](const QString& digitos, int n) {
        double v = 0;
        if (!TentaLeDecimaisImplicitos(digitos, 2, v))
            throw ErroConversao(QStringLiteral("Valor inválido no campo %1 da última redução Z: \"%2\"")
                                    .arg(n)
                                    .arg(digitos)
                                    .toStdString());
        return v;
    };
    const auto total = [&](int n) { return valor(campo(n, 14), n); };

    // One text is reused as the output of each getter below, so every value must be copied out
    // before the next call. These getters also have to run outside a ChamaElgin bracket: the
    // serial and ECF numbers need the interpreter open, and the others open a bracket of their
    // own.
    QString texto;
    RetornaDataMovimentoUltimaReducao(texto);
    // A printer that has made no reduction yet has no last reduction to report.
    if (texto.isEmpty())
        return nullptr;
    auto z = std::make_unique<TDadosReducaoZ>();
    z->COO = campo(3, 6);
    z->DataMovimento = LeDataBr(texto);
    RetornaNumeroSerie(texto);
    z->NumeroSerie = texto.trimmed();
    RetornaNumeroECF(texto);
    z->NumeroEcf = texto.trimmed();
    RetornaCRZ(texto);
    z->CRZ = texto.trimmed();
    z->CRO = campo(1, 4);
    RetornaDataUltimaReducao(texto);
    z->DataReducao = LeDataBr(texto);
    RetornaHoraUltimaReducao(texto);
    z->HoraReducao = texto.trimmed();
    // The grand total is eighteen digits wide, so it cannot go through total(), which cuts at
    // fourteen.
    z->GrandeTotal = valor(campo(15, 18), 15);
    z->Cancelamentos = total(27);
    z->Descontos = total(23);
    z->Acrescimos = total(25);
    // The withdrawals, the supplies and the other non-fiscal totals.
    z->OperacoesNaoFiscais = total(29) + total(30) + total(31);

    // Each rate keeps its place in the printer's table, sold or not. The reply gives the
    // rates without their kind: the settings, which name each rate by that place, tell the
    // ISS ones.
    const QString codigos = campo(35, 64);
    // Two parallel lists: sixteen codes of four characters in 64, and sixteen totals of fourteen
    // digits in 224. The same index must be used in both.
    const QString totais = campo(16, 224);
    const QSet<int> iss = IndicesIssDosAjustes();
    // The bound admits only complete codes, so 62 characters would give fifteen rates and drop the
    // remainder. For i = 2 the code starts at 8 and the total at 28, and the place recorded is 3,
    // since the settings count places from one. Code "1800" there becomes "S1800" if place 3 is in
    // the ISS set and "T1800" otherwise.
    for (int i = 0; (i + 1) * 4 <= codigos.size(); ++i)
        AdicionaAliquotaReducaoZ(
            z->Aliquotas, (iss.contains(i + 1) ? QStringLiteral("S") : QStringLiteral("T")) + codigos.mid(i * 4, 4),
            valor(totais.mid(i * 14, 14), 16), i + 1);
    // Totals that carry no rate each have a field of their own. They are paired here with a code
    // and a fixed sequence constant, where the rates above use their place in the table.
    const std::tuple<const char*, int, int> semAliquota[] = {
        {"F1", 19, kSequenciaSubstituicao},      {"N1", 18, kSequenciaNaoIncidencia},
        {"I1", 17, kSequenciaIsencao},           {"FS1", 22, kSequenciaSubstituicaoIss},
        {"NS1", 21, kSequenciaNaoIncidenciaIss}, {"IS1", 20, kSequenciaIsencaoIss}};
    for (const auto& [codigo, n, sequencia] : semAliquota)
        AdicionaAliquotaReducaoZ(z->Aliquotas, QLatin1String(codigo), total(n), sequencia);
    return z;
}

// Fiscal-memory readings.

std::unique_ptr<QStringList> TElgin::LeituraMF(QList<ParamElgin> intervalo, bool paraArquivo)
{
    // The range arrives by value, so the options can be appended without changing the caller's
    // list. The third member of each entry is the type code that Executa hands to AdicionaParam
    // with the value.
    intervalo.append({"LeituraSimplificada", QStringLiteral("F"), 0});
    if (paraArquivo)
        intervalo.append({"Destino", QStringLiteral("S"), 7});
    (void)Executa("EmiteLeituraMF", intervalo);
    auto lista = std::make_unique<QStringList>();
    // A reading on paper has no lines to hand back: the paper is advanced and the list returned is
    // empty. This method never returns null, unlike LeituraArquivo.
    if (!paraArquivo) {
        AvancaPapel();
        return lista;
    }
    (void)Executa("LeImpressao");
    TBufferResposta texto(4000);
    // The empty test matters because splitting an empty text would give a list with one empty line
    // instead of no lines.
    if (dllg2_->Retorno(0, 0, "TextoImpressao", 4000, texto.Dados(), 4000) && !texto.Texto().isEmpty())
        *lista = texto.Texto().split(QStringLiteral("\r\n"));
    return lista;
}

std::unique_ptr<QStringList> TElgin::LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                 const QString& reducaoFinal, bool paraArquivo)
{
    return LeituraMF({{"ReducaoInicial", reducaoInicial.trimmed(), 4}, {"ReducaoFinal", reducaoFinal.trimmed(), 4}},
                     paraArquivo);
}

std::unique_ptr<QStringList> TElgin::LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                              const QDate& dataFinal)
{
    return LeituraMF({{"DataInicial", DataBr(dataInicial), 2}, {"DataFinal", DataBr(dataFinal), 2}}, paraArquivo);
}

void TElgin::LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal)
{
    (void)ChamaElgin([&] {
        // The temporary byte arrays made by B live until the end of the full expression, which
        // covers the library call. Moving a constData() pointer into a variable first would leave
        // it dangling. The last argument picks the form, "c" for the complete reading and "s" for
        // the simplified one.
        return elgin_->LeituraMemoriaFiscalData(B(DataBr(dataInicial)).constData(), B(DataBr(dataFinal)).constData(),
                                                "c");
    });
}

void TElgin::LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal)
{
    (void)ChamaElgin([&] {
        return elgin_->LeituraMemoriaFiscalData(B(DataBr(dataInicial)).constData(), B(DataBr(dataFinal)).constData(),
                                                "s");
    });
}

void TElgin::LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    (void)ChamaElgin([&] {
        return elgin_->LeituraMemoriaFiscalReducao(B(reducaoInicial.trimmed()).constData(),
                                                   B(reducaoFinal.trimmed()).constData(), "c");
    });
}

void TElgin::LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    (void)ChamaElgin([&] {
        return elgin_->LeituraMemoriaFiscalReducao(B(reducaoInicial.trimmed()).constData(),
                                                   B(reducaoFinal.trimmed()).constData(), "s");
    });
}

// Common path of the four readings to file: run the query, load the text found beside the settings
// file, sign it and hand over the lines. Each step that fails returns null, and the steps after
// the query show their own message, so the caller need not add one.
std::unique_ptr<QStringList> TElgin::LeituraArquivo(const std::function<std::optional<int>()>& chamada)
{
    if (!ChamaElgin(chamada))
        return nullptr;
    const QString ini = ArquivoIniElgin();
    try {
        // The library looks for its output folder in its own settings.
        plataforma::WinIniFile(ini).WriteString(QStringLiteral("Sistema"), QStringLiteral("Path"), ini);
    } catch (const plataforma::ErroIni& e) {
        ExibeMensagem(QString::fromStdString(e.what()), mtErro, mrOk, mbOk);
        return nullptr;
    }
    QString falha;
    std::optional<QStringList> linhas =
        LeArquivoBiblioteca(QFileInfo(ini).absolutePath() + QStringLiteral("/IMPR2.TXT"), falha);
    if (!linhas) {
        ExibeMensagem(falha, mtErro, mrOk, mbOk);
        return nullptr;
    }
    try {
        // Signs the list in place, so the caller receives the lines as AssinaEADLista leaves them.
        // If it raises, the unsigned lines are discarded.
        Funcoes()->AssinaEADLista(*linhas);
    } catch (const std::exception& e) {
        ExibeMensagem(QString::fromStdString(e.what()), mtErro, mrOk, mbOk);
        return nullptr;
    }
    return std::make_unique<QStringList>(std::move(*linhas));
}

std::unique_ptr<QStringList> TElgin::LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal)
{
    return LeituraArquivo([&] {
        return elgin_->LeituraMemoriaFiscalSerialData(B(DataBr(dataInicial)).constData(),
                                                      B(DataBr(dataFinal)).constData(), "c");
    });
}

std::unique_ptr<QStringList> TElgin::LeituraSimplificadaDataArquivo(const QDate& dataInicial, const QDate& dataFinal)
{
    return LeituraArquivo([&] {
        return elgin_->LeituraMemoriaFiscalSerialData(B(DataBr(dataInicial)).constData(),
                                                      B(DataBr(dataFinal)).constData(), "s");
    });
}

std::unique_ptr<QStringList> TElgin::LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                                   const QString& reducaoFinal)
{
    return LeituraArquivo([&] {
        return elgin_->LeituraMemoriaFiscalSerialReducao(B(reducaoInicial.trimmed()).constData(),
                                                         B(reducaoFinal.trimmed()).constData(), "c");
    });
}

std::unique_ptr<QStringList> TElgin::LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                       const QString& reducaoFinal)
{
    return LeituraArquivo([&] {
        return elgin_->LeituraMemoriaFiscalSerialReducao(B(reducaoInicial.trimmed()).constData(),
                                                         B(reducaoFinal.trimmed()).constData(), "s");
    });
}

// Files.

bool TElgin::EspelhoMfd(const QString& arquivo, const QString& tipo, const QString& inicio, const QString& fim,
                        bool porCoo)
{
    // "0" is the value used if the query fails. The query must come before the bracket below,
    // because it opens one of its own and would reopen the interpreter while the download still
    // needs the port.
    QString substituicoes = QStringLiteral("0");
    RetornaSubstituicoesProprietario(substituicoes);
    const QByteArray trabalho = B(plataforma::CaminhoBase(QStringLiteral("Download.MFD")));
    // Kept in named arrays because both library calls use them, and the callback takes them by
    // reference.
    const QByteArray t = B(tipo), i = B(inicio), f = B(fim), s = B(substituicoes);
    // Download and format in one bracket: the port is handed over once.
    return ChamaElgin([&]() -> std::optional<int> {
        // The substitution count goes to the download only for a range of COO numbers; a range of
        // dates sends "0". The formatting receives the count in both cases.
        const std::optional<int> baixado = elgin_->DownloadMFD(trabalho.constData(), t.constData(), i.constData(),
                                                               f.constData(), porCoo ? s.constData() : "0");
        // A failed download returns its own result, so ChamaElgin reports that code and formatting
        // is never tried on a missing or stale work file.
        if (baixado != 1)
            return baixado;
        return elgin_->FormatoDadosMFD(trabalho.constData(), B(arquivo).constData(), "0", t.constData(), i.constData(),
                                       f.constData(), s.constData());
    });
}

bool TElgin::GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal)
{
    return EspelhoMfd(arquivo, QStringLiteral("1"), DataBr(dataInicial), DataBr(dataFinal), false);
}

bool TElgin::GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal)
{
    return EspelhoMfd(arquivo, QStringLiteral("2"), cooInicial.trimmed(), cooFinal.trimmed(), true);
}

bool TElgin::GeraSintegra(int mes, const QString& ano)
{
    // Pads the month to two digits, 3 becoming "03". The year is completed as part of a date: "24"
    // makes "01/01/24", then "01/01/2024", and the four characters from position 6 are "2024".
    const QString mesTexto = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    const QString anoTexto = Funcoes()->CompletaData(QStringLiteral("01/01/") + ano.trimmed()).mid(6, 4);
    const QString arquivo = plataforma::CaminhoBase(QStringLiteral("Sintegra.txt"));
    // An earlier report goes first, so a file found afterwards was not left by a previous run.
    QFile::remove(arquivo);
    const std::unique_ptr<TEmpresa> empresa = DmPdvFisc() ? DmPdvFisc()->BuscaEmpresa() : nullptr;
    // Takes a getter of TEmpresa and cuts its text to the width given for that field. With no
    // company record each field is sent empty rather than the report being refused.
    const auto campo = [&](const QString& (TEmpresa::*get)() const, int n) {
        return B(empresa ? (empresa.get()->*get)().left(n) : QString());
    };
    const QByteArray nome = campo(&TEmpresa::GetNomeEmpresa, 35), endereco = campo(&TEmpresa::GetEndereco, 34),
                     bairro = campo(&TEmpresa::GetBairro, 15), cidade = campo(&TEmpresa::GetCidade, 30),
                     cep = campo(&TEmpresa::GetCep, 8);
    const bool gerado = ChamaElgin([&] {
        return elgin_->RelatorioSintegraMFD(28, B(arquivo).constData(), B(mesTexto).constData(),
                                            B(anoTexto).constData(), nome.constData(), endereco.constData(), "0", " ",
                                            bairro.constData(), cidade.constData(), cep.constData(), " ", " ", " ");
    });
    // ChamaElgin reopens the interpreter but ignores the outcome, so it is checked here. A port
    // that did not come back raises even if the file was made, since later commands depend on it.
    const std::optional<int> reaberto = dllg2_->ObtemCodErro(0);
    if (!reaberto || !TrataErro(*reaberto))
        throw ErroCarregaDll(QStringLiteral("Não foi possível abrir a porta de comunicação"));
    return gerado;
}

bool TElgin::GeraArquivoCat52(const QString& data)
{
    // Read only to tell the user where to look: the folder is not passed to the library. "C:\" is
    // shown when the setting is absent.
    const QString pasta = plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("Elgin.Ini")))
                              .ReadString(QStringLiteral("Sistema"), QStringLiteral("PathRFD"), QStringLiteral("C:\\"));
    QString crz;
    // The Z number is looked up by date, after the typed date has been parsed and rewritten in the
    // four-digit form. Without the data module the number stays empty and is passed on that way.
    if (DmPdvFisc())
        DmPdvFisc()->BuscaCrz(DataBr(LeDataBr(data.trimmed())), crz);
    if (!ChamaElgin([&] { return elgin_->ConvertedaMFD(B(crz.trimmed()).constData()); }))
        return false;
    MostraMensagem(QStringLiteral("Arquivo gerado com sucesso no diretório ") + pasta + QStringLiteral("."),
                   mtInformacao);
    return true;
}
