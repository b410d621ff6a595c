/*
 * Reads counters, dates and versions from a Daruma printer, and has the library write fiscal files
 * that are then saved, signed or handed back as lines. Single values go through Informacao, which
 * wraps the base class's Consulta and answers nothing on refusal; Contador adds the conversion to
 * a number. Work that passes through Retorno.txt depends on order: the library is told the folder,
 * and for readings the kind, before the printer is asked. That is why the library calls travel as
 * functions, run by the shared helpers at the right moment. Readings and mirrors share that one
 * file, so two of them must not overlap.
 */
#include "devices/daruma/classDarumaFS600.h"

#include "core/config/AssinaturaEAD.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/registros/classEmpresa.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>

namespace {

QByteArray PastaDoPrograma()
{
    // The library takes char pointers, so the folder is converted to bytes. Callers may use
    // constData() on the result inline, because the temporary lives until the end of the statement
    // that makes the library call.
    return B(plataforma::PastaBase());
}

QString ArquivoRetorno()
{
    return plataforma::CaminhoBase(QStringLiteral("Retorno.txt"));
}

QByteArray DataCurta(const QDate& data)
{
    // The year goes out with two digits: 15 March 2024 becomes 15/03/24.
    return B(data.toString(QStringLiteral("dd/MM/yy")));
}

// The agreement's code of the Sintegra file, by the last day of the month it covers.
const char* CodigoConvenio(const QDate& fimDoMes)
{
    // Both limits are inclusive and are compared with the month's last day: December 2002 ends on
    // 2002-12-31 and gives "1", January 2003 gives "2", January 2004 gives "3".
    if (fimDoMes <= QDate(2002, 12, 31))
        return "1";
    if (fimDoMes <= QDate(2003, 12, 31))
        return "2";
    return "3";
}

} // namespace

TDarumaFS600::TDarumaFS600()
{
    // Assigned after TDaruma's constructor has run, so these values win over whatever the base
    // class set.
    GeraSintegraEcf = true;
    SemAutenticacao = true;
    RelatorioAntesLeituraX = false;
    MovimentoPorEcf = true;
}

std::optional<QString> TDarumaFS600::Informacao(const char* indice, int tamanho)
{
    // The size is the length expected for this index, so each caller must pass the index and its
    // length as a matching pair.
    TBufferResposta resposta(tamanho);
    if (!Consulta([&](char* b) { return Daruma().RetornaInformacao(indice, b); }, resposta))
        return std::nullopt;
    return resposta.Texto();
}

int TDarumaFS600::Contador(const char* indice, int tamanho, const char* nome)
{
    const std::optional<QString> texto = Informacao(indice, tamanho);
    // A refused query answers 0, which a caller cannot tell from a counter that really stands at
    // zero.
    if (!texto)
        return 0;
    bool ok = false;
    // Leading zeros are harmless, since toInt reads base 10: "000123" gives 123. An empty or
    // non-numeric text clears ok and raises the error below instead of passing for 0.
    const int n = texto->trimmed().toInt(&ok);
    if (!ok)
        throw ErroConversao(
            (QStringLiteral("Valor inválido para ") + QLatin1String(nome) + QStringLiteral(": \"") + *texto + u'"')
                .toStdString());
    return n;
}

int TDarumaFS600::RetornaGRG()
{
    return Contador("33", 6, "GRG");
}

int TDarumaFS600::RetornaCDC()
{
    return Contador("45", 4, "CDC");
}

int TDarumaFS600::RetornaNumeroCOO()
{
    return Contador("26", 6, "COO");
}

int TDarumaFS600::RetornaCCF()
{
    return Contador("30", 6, "CCF");
}

int TDarumaFS600::RetornaGNF()
{
    return Contador("28", 6, "GNF");
}

QDate TDarumaFS600::RetornaDataUltimoDocumento()
{
    const std::optional<QString> texto = Informacao("73", 14);
    if (!texto)
        return {};
    // The reply runs day, month, year, hour, minute, second without separators: from
    // "15032024103000" the first eight characters give 15 March 2024.
    const QDate data = QDate::fromString(texto->left(8), QStringLiteral("ddMMyyyy"));
    if (!data.isValid())
        throw ErroConversao((QStringLiteral("Data inválida do último documento: \"") + *texto + u'"').toStdString());
    return data;
}

void TDarumaFS600::RetornaHoraUltimoDocumento(QString& texto)
{
    const std::optional<QString> resposta = Informacao("73", 14);
    // The time is the tail of the same index the date comes from: "15032024103000" gives
    // "10:30:00".
    texto = resposta ? resposta->mid(8, 2) + u':' + resposta->mid(10, 2) + u':' + resposta->mid(12, 2) : QString();
}

void TDarumaFS600::RetornaSubstituicoesProprietario(QString& texto)
{
    texto = Informacao("94", 2).value_or(QString());
}

void TDarumaFS600::RetornaVersaoFirmware(QString& texto)
{
    texto = Informacao("83", 6).value_or(QString());
}

void TDarumaFS600::RetornaDataSoftwareBasico(QString& texto)
{
    const std::optional<QString> resposta = Informacao("85", 14);
    texto = resposta ? resposta->left(2) + u'/' + resposta->mid(2, 2) + u'/' + resposta->mid(4, 4) : QString();
}

void TDarumaFS600::RetornaHoraSoftwareBasico(QString& texto)
{
    const std::optional<QString> resposta = Informacao("85", 14);
    texto = resposta ? resposta->mid(8, 2) + u':' + resposta->mid(10, 2) + u':' + resposta->mid(12, 2) : QString();
}

void TDarumaFS600::RetornaMFAdicional(QString& texto)
{
    const std::optional<QString> resposta = Informacao("78", 21);
    // The letter is the 21st character, index 20. A shorter reply gives the same blank as a
    // refused query, so the caller always receives one character.
    texto = resposta && resposta->size() >= 21 ? resposta->mid(20, 1) : QStringLiteral(" ");
}

void TDarumaFS600::RetornaDataMovimentoUltimaReducao(QString& texto)
{
    TBufferResposta dados(631);
    QString data;
    // Cleared first, so a refused query, an unreadable slice or an all-zero date leaves the text
    // empty. The zero test works on a copy because remove() edits in place and the date itself is
    // still needed.
    texto.clear();
    // A printer that has made no reduction yet answers zeros: it has no last reduction.
    if (Consulta([this](char* b) { return Daruma().FIR_DadosUltimaReducao(b); }, dados) && dados.Trecho(596, 601, data)
        && !QString(data).remove(u'0').trimmed().isEmpty())
        texto = DataComBarras(data);
}

bool TDarumaFS600::GeraSintegra(int mes, const QString& ano)
{
    bool ok = false;
    // A month outside 1 to 12 makes the date invalid, and a year that is not a number clears ok;
    // both are caught before a file is touched.
    const QDate inicio(ano.trimmed().toInt(&ok), mes, 1);
    if (!ok || !inicio.isValid()) {
        ExibeMensagem(QStringLiteral("Mês ou ano inválido: %1/%2.").arg(mes).arg(ano), mtErro, mrOk, mbOk);
        return false;
    }
    // Going to the next month's first day and back one day handles month lengths and leap years:
    // 2024-02-01 becomes 2024-03-01, then 2024-02-29.
    const QDate fim = inicio.addMonths(1).addDays(-1);
    const QString antigo = plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT"));
    // The old file goes before the printer is asked, so that after a failed run an earlier month's
    // file cannot be taken for the new one.
    if (QFile::exists(antigo) && !QFile::remove(antigo)) {
        ExibeMensagem(QStringLiteral("Não foi possível apagar o arquivo ") + antigo + u'.', mtErro, mrOk, mbOk);
        return false;
    }
    (void)Daruma().RegistrySintegraPath(PastaDoPrograma().constData());
    const TEmpresa* empresa = Empresa();
    // Takes a getter of TEmpresa and answers its text as bytes, or empty bytes when no company is
    // loaded.
    const auto campo = [empresa](const QString& (TEmpresa::*get)() const) {
        return B(empresa ? (empresa->*get)() : QString());
    };
    // Kept in named variables because the library receives raw pointers into them, which must stay
    // valid until the call returns.
    const QByteArray de = B(inicio.toString(QStringLiteral("ddMMyy"))), ate = B(fim.toString(QStringLiteral("ddMMyy")));
    const QByteArray uf = campo(&TEmpresa::GetEstado), endereco = campo(&TEmpresa::GetEndereco);
    const QByteArray bairro = campo(&TEmpresa::GetBairro), cep = campo(&TEmpresa::GetCep);
    const QByteArray nome = campo(&TEmpresa::GetNomeEmpresa);
    return TrataRetorno(Daruma().GerarRegistrosSintegra(
        de.constData(), ate.constData(), uf.constData(), " ", CodigoConvenio(fim), "3", "1", endereco.constData(), " ",
        bairro.constData(), cep.constData(), " ", nome.constData(), " "));
}

// Written only from a download the printer completed: a mirror is handed to the tax
// authority, and an earlier reply left in Retorno.txt is not this one.
bool TDarumaFS600::GeraEspelho(const QString& arquivo, const std::function<std::optional<int>()>& download)
{
    (void)Daruma().RegistryPath(PastaDoPrograma().constData());
    // The download runs only here, once the folder is set; a refusal leaves the target file
    // untouched.
    if (!TrataRetorno(download()))
        return false;
    // Opened without the Text flag, so the bytes reach the mirror unchanged, line endings
    // included.
    QFile retorno(ArquivoRetorno());
    if (!retorno.open(QIODevice::ReadOnly)) {
        ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + retorno.fileName() + QStringLiteral(": ")
                          + retorno.errorString(),
                      mtErro, mrOk, mbOk);
        return false;
    }
    try {
        // The atomic write keeps a failure from leaving a half-written mirror; the error becomes a
        // message and False.
        plataforma::GravaArquivoAtomico(arquivo, retorno.readAll());
    } catch (const plataforma::ErroGravacao& e) {
        ExibeMensagem(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ")
                          + QString::fromStdString(e.what()),
                      mtErro, mrOk, mbOk);
        return false;
    }
    return true;
}

bool TDarumaFS600::GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal)
{
    // The lambda captures by reference, which holds because GeraEspelho runs it before returning.
    return GeraEspelho(arquivo, [&] {
        return Daruma().DownloadDaMFD(DataCurta(dataInicial).constData(), DataCurta(dataFinal).constData());
    });
}

bool TDarumaFS600::GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal)
{
    // The same library call serves dates and COO ranges; only the texts differ. The COO texts go
    // as given, with no padding or check here.
    return GeraEspelho(arquivo,
                       [&] { return Daruma().DownloadDaMFD(B(cooInicial).constData(), B(cooFinal).constData()); });
}

// The kind is a setting in the library, not an argument of the reading, so it is written before
// every reading; otherwise the previous reading's kind would still apply.
bool TDarumaFS600::PreparaLeitura(bool completa)
{
    (void)Daruma().RegistryPath(PastaDoPrograma().constData());
    return TrataRetorno(Daruma().RegistryLeituraMFCompleta(completa ? "1" : "0"));
}

// Hands the caller ownership of the signed lines, or null when any step fails: clearing the old
// file, the settings, the reading, loading the result or signing it.
std::unique_ptr<QStringList> TDarumaFS600::LeituraEmArquivo(bool completa,
                                                            const std::function<std::optional<int>()>& chamada)
{
    // A reply left by an earlier reading must not pass for this one's.
    if (QFile::exists(ArquivoRetorno()) && !QFile::remove(ArquivoRetorno())) {
        ExibeMensagem(QStringLiteral("Não foi possível apagar o arquivo ") + ArquivoRetorno() + u'.', mtErro, mrOk,
                      mbOk);
        return nullptr;
    }
    // The short circuit matters: when the kind could not be set, the printer is not asked for a
    // reading of the wrong kind.
    if (!PreparaLeitura(completa) || !TrataRetorno(chamada()))
        return nullptr;
    std::unique_ptr<QStringList> linhas = LeArquivoDaBiblioteca(ArquivoRetorno());
    if (linhas) {
        try {
            // Signs the list in place. If signing throws, the whole reading is dropped, so no
            // caller receives it unsigned.
            ead::AssinaEADLista(*linhas);
        } catch (const std::exception& e) {
            ExibeMensagem(QStringLiteral("Não foi possível assinar a leitura: ") + QString::fromStdString(e.what()),
                          mtErro, mrOk, mbOk);
            return nullptr;
        }
    }
    return linhas;
}

// The counterpart on paper: there is no file to clear or sign and no result, so a failure is known
// only through the message from TrataRetorno.
void TDarumaFS600::LeituraImpressa(bool completa, const std::function<std::optional<int>()>& chamada)
{
    if (PreparaLeitura(completa))
        (void)TrataRetorno(chamada());
}

std::unique_ptr<QStringList> TDarumaFS600::LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                          const QDate& dataFinal)
{
    // False selects the simplified kind; the library call itself is the one the complete reading
    // uses.
    return LeituraEmArquivo(false, [&] {
        return Daruma().FIR_LeituraMemoriaFiscalSerialData(DataCurta(dataInicial).constData(),
                                                           DataCurta(dataFinal).constData());
    });
}

void TDarumaFS600::LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal)
{
    LeituraImpressa(false, [&] {
        return Daruma().LeituraMemoriaFiscalData(DataCurta(dataInicial).constData(), DataCurta(dataFinal).constData());
    });
}

std::unique_ptr<QStringList> TDarumaFS600::LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                             const QString& reducaoFinal)
{
    // Reduction numbers go to the library exactly as the caller wrote them.
    return LeituraEmArquivo(false, [&] {
        return Daruma().LeituraMemoriaFiscalSerialReducao(B(reducaoInicial).constData(), B(reducaoFinal).constData());
    });
}

void TDarumaFS600::LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    LeituraImpressa(false, [&] {
        return Daruma().LeituraMemoriaFiscalReducao(B(reducaoInicial).constData(), B(reducaoFinal).constData());
    });
}

// Differs from the simplified reading only in the flag handed to PreparaLeitura; a change to the
// library call belongs in both.
std::unique_ptr<QStringList> TDarumaFS600::LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal)
{
    return LeituraEmArquivo(true, [&] {
        return Daruma().FIR_LeituraMemoriaFiscalSerialData(DataCurta(dataInicial).constData(),
                                                           DataCurta(dataFinal).constData());
    });
}

void TDarumaFS600::LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal)
{
    LeituraImpressa(true, [&] {
        return Daruma().LeituraMemoriaFiscalData(DataCurta(dataInicial).constData(), DataCurta(dataFinal).constData());
    });
}

std::unique_ptr<QStringList> TDarumaFS600::LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                                         const QString& reducaoFinal)
{
    return LeituraEmArquivo(true, [&] {
        return Daruma().LeituraMemoriaFiscalSerialReducao(B(reducaoInicial).constData(), B(reducaoFinal).constData());
    });
}

// Prints between two reduction numbers, again with the simplified version's call and only the kind
// changed.
void TDarumaFS600::LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    LeituraImpressa(true, [&] {
        return Daruma().LeituraMemoriaFiscalReducao(B(reducaoInicial).constData(), B(reducaoFinal).constData());
    });
}
