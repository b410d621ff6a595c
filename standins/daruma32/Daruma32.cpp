// Daruma's own functions of libDaruma32.so, its settings file and how its printer differs
// from the BEMAFI32 adapter it is built from (see Daruma32.h).
#include "standins/daruma32/Daruma32.h"

#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"
#include "standins/bemafi32/ArquivosBemafi.h"
#include "standins/bemafi32/ChamadaBemafi.h"
#include "standins/bemafi32/PerfilBemafi.h"
#include "standins/simecf/ArquivosEcf.h"
#include "standins/simecf/LayoutsEcf.h"

#include <QtCore/QDir>

using bemafi::Chamada;
using bemafi::Consulta;
using bemafi::Executa;
using bemafi::Texto;
using simecf::Motivo;
using simecf::Recusa;

namespace {

// One row of the settings table. The names are ASCII, since they are passed through QLatin1String,
// and padrao is what a reading answers while the ini file lacks the key.
struct Chave {
    const char* secao;
    const char* nome;
    const char* padrao;
};

// Every setting the library keeps, with the value it has until one is written.
const Chave kChaves[] = {
    {"ECF", "Log", "0"},
    {"ECF", "Path", "C:\\"},
    {"ECF", "SintegraPath", "C:\\"},
    {"ECF", "MFD_LeituraMFCompleta", "0"},
    {"AtoCotepe", "Path", "C:\\"},
};

// Linear search ignoring case, so "ecf"/"path" finds the row {"ECF", "Path"}. The pointer goes
// into the static table and stays valid; a pair that is not in the table gives nullptr.
const Chave* Procura(const QString& secao, const QString& nome)
{
    for (const Chave& c : kChaves)
        if (secao.compare(QLatin1String(c.secao), Qt::CaseInsensitive) == 0
            && nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString ArquivoConfiguracao()
{
    return plataforma::CaminhoBase(QStringLiteral("Daruma32.ini"));
}

// Reads through a WinIniFile built at each call, so nothing is cached in this function between a
// Grava and the next reading. Until [ECF] Path is written, for example, the answer is C:\.
QString Le(const Chave& c)
{
    return plataforma::WinIniFile(ArquivoConfiguracao())
        .ReadString(QLatin1String(c.secao), QLatin1String(c.nome), QLatin1String(c.padrao));
}

// Dereferences what Procura returns without a test, so the pair must be a row of kChaves. Add the
// row before reading a new setting through this form; names that come from the caller go through
// Procura and a null check instead.
QString Le(const char* secao, const char* nome)
{
    return Le(*Procura(QLatin1String(secao), QLatin1String(nome)));
}

// Does not consult kChaves, so a pair written here needs its row there to be readable. An ini
// failure becomes a Parametro refusal, the same kind a bad argument gives.
void Grava(const char* secao, const char* nome, const QString& valor)
{
    try {
        plataforma::WinIniFile(ArquivoConfiguracao()).WriteString(QLatin1String(secao), QLatin1String(nome), valor);
    } catch (const plataforma::ErroIni& e) {
        throw Recusa(Motivo::Parametro, QString::fromUtf8(e.what()));
    }
}

// A file in one of the library's folders, as this machine names it.
QString NaPasta(const char* secao, const QString& arquivo)
{
    // The setting holds a Windows path, so it goes through CaminhoLocal before the name is joined.
    // The key is fixed to "Path", which both [ECF] and [AtoCotepe] have.
    return QDir(bemafi::CaminhoLocal(Le(secao, "Path"))).filePath(arquivo);
}

// Built from the setting at each call, so a change made by Daruma_Registry_Path moves the next
// file.
QString ArquivoRetorno()
{
    return NaPasta("ECF", QStringLiteral("Retorno.txt"));
}

bool LeituraSimplificada()
{
    // Only "1" asks for the complete reading; any other text in the file, such as "0", "2" or
    // nothing, means simplified.
    return Le("ECF", "MFD_LeituraMFCompleta").trimmed() != QLatin1String("1");
}

// "1" or "0", as the switches take them.
QString Chave01(const char* valor)
{
    const QString v = Texto(valor).trimmed();
    if (v != QLatin1String("1") && v != QLatin1String("0"))
        throw Recusa(Motivo::Parametro, QStringLiteral("valor inválido: ") + v);
    // The trimmed text is what gets stored, so " 1 " is kept as "1".
    return v;
}

// Only emptiness is checked, after trimming; whether the folder exists is not looked at here, and
// the path is kept in its Windows form.
QString Pasta(const char* pasta)
{
    const QString p = Texto(pasta).trimmed();
    if (p.isEmpty())
        throw Recusa(Motivo::Parametro, QStringLiteral("pasta vazia"));
    return p;
}

// Keeps the field at 14 characters whatever the date: 5 March 2024 at 14:07:09 gives
// "05032024140709", and an invalid date gives fourteen zeros.
QString DataHoraDigitos(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyyhhmmss")) : QString(14, u'0');
}

// The index is compared as text after trimming, so " 33" is accepted but "033" is refused. Each
// branch must keep its field's width, because the caller sizes its blanks by index.
QString Informacao(const simecf::Estado& e, const QString& indice)
{
    const simecf::Identidade& id = e.identidade;
    const QString i = indice.trimmed();
    if (i == QLatin1String("33"))
        return simecf::Digitos(e.grg, 6);
    if (i == QLatin1String("45"))
        return simecf::Digitos(e.cdc, 4);
    if (i == QLatin1String("26"))
        return simecf::Digitos(bemafi::CooRespondido(e), 6);
    if (i == QLatin1String("30"))
        return simecf::Digitos(e.ccf, 6);
    if (i == QLatin1String("28"))
        return simecf::Digitos(e.gnf, 6);
    // With no documents yet, a null QDateTime is passed on purpose, which DataHoraDigitos turns
    // into fourteen zeros; calling last() on an empty list would be invalid.
    if (i == QLatin1String("73"))
        return DataHoraDigitos(e.documentos.isEmpty() ? QDateTime() : e.documentos.last().emissao);
    if (i == QLatin1String("94"))
        return simecf::Digitos(id.substituicoes, 2);
    // Pads or cuts to exactly 6 characters, so "1.0" is answered with three blanks after it.
    if (i == QLatin1String("83"))
        return id.firmwareMfd.leftJustified(6, u' ', true);
    if (i == QLatin1String("85"))
        return DataHoraDigitos(id.gravacaoSoftwareBasico);
    // 14 digits, 6 blanks and one letter make 21 characters; an empty mfAdicional yields a blank
    // in the last place, so the length holds.
    if (i == QLatin1String("78"))
        return DataHoraDigitos(id.gravacaoUsuario) + QString(6, u' ') + id.mfAdicional.left(1).leftJustified(1);
    throw Recusa(Motivo::Parametro, QStringLiteral("índice de informação desconhecido: ") + i);
}

QList<simecf::Documento> Faixa(const simecf::Estado& e, const char* inicio, const char* fim)
{
    // Only the first argument decides how both are read. "01/03/24" selects by date, while
    // "010324" has no slash and is taken as a COO, so dates need their slashes here.
    if (Texto(inicio).contains(u'/'))
        return simecf::DocumentosPorData(e, bemafi::Data(inicio, "data inicial"), bemafi::Data(fim, "data final"));
    return simecf::DocumentosPorCoo(e, int(bemafi::Inteiro(inicio, "COO inicial")),
                                    int(bemafi::Inteiro(fim, "COO final")));
}

// The date and COO exports both end here and write to the same file name, whatever range was
// chosen.
void GravaAtoCotepe(const simecf::Estado& e, const QList<simecf::Documento>& documentos)
{
    simecf::GravaTexto(NaPasta("AtoCotepe", QStringLiteral("ATOCOTEPE_DARUMA.TXT")),
                       simecf::MfdFormatada(e, documentos));
}

// One CAT 52 file per day of the range.
void GravaCat52(const simecf::Estado& e, const char* inicio, const char* fim)
{
    const QDate de = bemafi::Data(inicio, "data inicial"), ate = bemafi::Data(fim, "data final");
    // The limit is on the distance between the dates, so 1 January 2024 to 1 January 2025 (366
    // days apart) passes and gives 367 daily files, both ends included.
    if (ate < de || de.daysTo(ate) > 366)
        throw Recusa(Motivo::Parametro, QStringLiteral("intervalo de datas inválido"));
    // Each turn selects the documents of that single day. The serial part of the name is the same
    // for the whole range, so the day's extension alone tells the files apart. If a day throws,
    // files already written for earlier days remain.
    for (QDate dia = de; dia <= ate; dia = dia.addDays(1)) {
        const QString nome = QStringLiteral("DARUMA_") + e.identidade.serie.right(6) + simecf::ExtensaoCat52(dia);
        simecf::GravaTexto(NaPasta("AtoCotepe", nome), simecf::Cat52(e, simecf::DocumentosPorData(e, dia, dia), dia));
    }
}

} // namespace

namespace bemafi {

// Supplies the profile for the bemafi code built into this library. The last two members are
// function addresses, not values, so folder and reading kind are looked up when they are called,
// even though the profile itself is built once.
const Perfil& PerfilAtual()
{
    static const Perfil perfil{15, false, true, true, true, &ArquivoRetorno, &LeituraSimplificada};
    return perfil;
}

} // namespace bemafi

DARUMA_API Daruma_FI_NumeroSerieMemoriaMFD(char* serie)
{
    // Padded with blanks or cut to 15 characters, so the reply has a fixed length whatever the
    // stored serial.
    return Consulta("Daruma_FI_NumeroSerieMemoriaMFD", serie,
                    [](Chamada& c) { return c.estado.identidade.serie.leftJustified(15, u' ', true); });
}

DARUMA_API Daruma_FI_VerificaAliquotasIss(char* indices)
{
    return Consulta("Daruma_FI_VerificaAliquotasIss", indices, [](Chamada& c) { return simecf::IndicesIss(c.estado); });
}

DARUMA_API Daruma_FI_RetornaRegistradoresFiscais(char* totais)
{
    return Consulta("Daruma_FI_RetornaRegistradoresFiscais", totais,
                    [](Chamada& c) { return simecf::TotalizadoresParciais(c.estado); });
}

DARUMA_API Daruma_FI_COO(char* inicial, char* final)
{
    return Executa("Daruma_FI_COO", {inicial, final}, [&](Chamada& c) {
        // Starts one past the last COO, then takes the lowest number among the current movement's
        // documents. With documents 118 to 120 the replies are "000118" and "000120"; with none
        // that day they are "000121" and "000120", the first above the last.
        int primeiro = c.estado.coo + 1;
        for (const simecf::Documento& d : c.estado.documentos)
            if (d.movimento == c.estado.movimento && d.coo < primeiro)
                primeiro = d.coo;
        c.Responde(inicial, simecf::Digitos(primeiro, 6));
        c.Responde(final, simecf::Digitos(c.estado.coo, 6));
    });
}

DARUMA_API Daruma_FI_ContadoresTotalizadoresNaoFiscais(char* totais)
{
    return Consulta("Daruma_FI_ContadoresTotalizadoresNaoFiscais", totais, [](Chamada& c) {
        QStringList valores;
        // Each total takes 14 digits and commas stand only between them, so nine totals give 9 x
        // 14 + 8 = 134 characters.
        for (qint64 v : c.estado.dia.naoFiscais)
            valores << simecf::Digitos(v, 14);
        return valores.join(u',');
    });
}

DARUMA_API Daruma_FI_VerificaZPendente(char* pendente)
{
    return Consulta("Daruma_FI_VerificaZPendente", pendente, [](Chamada& c) {
        const QDate movimento = c.estado.movimento;
        // The comparison uses the printer's clock and is strict: a movement of 4 March is not
        // pending during that day and becomes pending at midnight on the 5th. An invalid movement
        // date answers "0".
        return movimento.isValid() && c.ecf.Agora().date() > movimento ? QStringLiteral("1") : QStringLiteral("0");
    });
}

DARUMA_API Daruma_FIR_GrandeTotal(char* total)
{
    return Consulta("Daruma_FIR_GrandeTotal", total,
                    [](Chamada& c) { return simecf::Digitos(c.estado.grandeTotal, 18); });
}

DARUMA_API Daruma_FIR_DadosUltimaReducao(char* dados)
{
    return Consulta("Daruma_FIR_DadosUltimaReducao", dados,
                    [](Chamada& c) { return simecf::DadosUltimaReducao(c.estado); });
}

DARUMA_API Daruma_FIMFD_RetornaInformacao(const char* indice, char* valor)
{
    // Informacao throws on an unknown index before Responde is reached, so this action writes
    // nothing to valor in that case.
    return Executa("Daruma_FIMFD_RetornaInformacao", {indice, valor},
                   [&](Chamada& c) { c.Responde(valor, Informacao(c.estado, Texto(indice))); });
}

DARUMA_API Daruma_FIR_LeituraMemoriaFiscalSerialData(const char* inicio, const char* fim)
{
    // nullptr stands for the reading kind that this function has no argument for, which leaves the
    // choice to the MFD_LeituraMFCompleta setting.
    return bemafi::LeituraPorData("Daruma_FIR_LeituraMemoriaFiscalSerialData", inicio, fim, nullptr,
                                  bemafi::Destino::Arquivo);
}

DARUMA_API Daruma_FIR_LeituraMemoriaFiscalSerialReducao(const char* inicio, const char* fim)
{
    return bemafi::LeituraPorReducao("Daruma_FIR_LeituraMemoriaFiscalSerialReducao", inicio, fim, nullptr,
                                     bemafi::Destino::Arquivo);
}

DARUMA_API Daruma_FIMFD_DownloadDaMFD(const char* inicio, const char* fim)
{
    // Uses the same MfdFormatada layout as the Ato Cotepe exports but writes it to Retorno.txt,
    // the name that readings to file also use, so collect one result before asking for another.
    return Executa("Daruma_FIMFD_DownloadDaMFD", {inicio, fim}, [&](Chamada& c) {
        simecf::GravaTexto(ArquivoRetorno(), simecf::MfdFormatada(c.estado, Faixa(c.estado, inicio, fim)));
    });
}

DARUMA_API Daruma_FIMFD_GerarAtoCotepePafData(const char* inicio, const char* fim)
{
    return Executa("Daruma_FIMFD_GerarAtoCotepePafData", {inicio, fim}, [&](Chamada& c) {
        GravaAtoCotepe(c.estado, simecf::DocumentosPorData(c.estado, bemafi::Data(inicio, "data inicial"),
                                                           bemafi::Data(fim, "data final")));
    });
}

DARUMA_API Daruma_FIMFD_GerarAtoCotepePafCOO(const char* inicio, const char* fim)
{
    return Executa("Daruma_FIMFD_GerarAtoCotepePafCOO", {inicio, fim}, [&](Chamada& c) {
        GravaAtoCotepe(c.estado, simecf::DocumentosPorCoo(c.estado, int(bemafi::Inteiro(inicio, "COO inicial")),
                                                          int(bemafi::Inteiro(fim, "COO final"))));
    });
}

// Goes through GravaCat52, as Daruma_RFD_GerarArquivo does, and so writes daily files;
// ATOCOTEPE_DARUMA.TXT comes from the two Paf functions.
DARUMA_API Daruma_FIMFD_GerarAtoCotepeData(const char* inicio, const char* fim)
{
    return Executa("Daruma_FIMFD_GerarAtoCotepeData", {inicio, fim},
                   [&](Chamada& c) { GravaCat52(c.estado, inicio, fim); });
}

DARUMA_API Daruma_RFD_GerarArquivo(const char* inicio, const char* fim)
{
    return Executa("Daruma_RFD_GerarArquivo", {inicio, fim}, [&](Chamada& c) { GravaCat52(c.estado, inicio, fim); });
}

DARUMA_API Daruma_Sintegra_GerarRegistrosArq(const char* inicio, const char* fim, const char* uf, const char* a4,
                                             const char* convenio, const char* a6, const char* a7, const char* endereco,
                                             const char* a9, const char* bairro, const char* cep, const char* a12,
                                             const char* razaoSocial, const char* a14)
{
    return Executa(
        "Daruma_Sintegra_GerarRegistrosArq",
        {inicio, fim, uf, a4, convenio, a6, a7, endereco, a9, bairro, cep, a12, razaoSocial, a14}, [&](Chamada& c) {
            const QDate de = bemafi::Data(inicio, "data inicial"), ate = bemafi::Data(fim, "data final");
            const QString codigo = Texto(convenio).trimmed();
            // Both dates must fall in the same month of the same year, because only a month and a
            // year are handed on. A range from the 10th to the 20th therefore asks for the same
            // file as the whole month.
            if (ate < de || ate.month() != de.month() || ate.year() != de.year()
                || (codigo != QLatin1String("1") && codigo != QLatin1String("2") && codigo != QLatin1String("3")))
                throw Recusa(Motivo::Parametro, QStringLiteral("argumentos do Sintegra inválidos"));
            simecf::DadosSintegra d;
            d.mes = de.month();
            d.ano = de.year();
            d.razaoSocial = Texto(razaoSocial), d.endereco = Texto(endereco);
            d.bairro = Texto(bairro), d.cep = Texto(cep);
            const QString pasta = bemafi::CaminhoLocal(Le("ECF", "SintegraPath"));
            simecf::GravaTexto(QDir(pasta).filePath(QStringLiteral("SINTEGRA.TXT")), simecf::Sintegra(c.estado, d));
        });
}

DARUMA_API Daruma_Registry_Log(const char* valor)
{
    // Chave01 is evaluated before Grava is entered, so a refused value leaves the ini file as it
    // was.
    return Executa("Daruma_Registry_Log", {valor}, [&](Chamada&) { Grava("ECF", "Log", Chave01(valor)); });
}

DARUMA_API Daruma_Registry_Path(const char* pasta)
{
    return Executa("Daruma_Registry_Path", {pasta}, [&](Chamada&) { Grava("ECF", "Path", Pasta(pasta)); });
}

// Moves only SINTEGRA.TXT; Retorno.txt follows [ECF] Path and the MFD exports follow [AtoCotepe]
// Path.
DARUMA_API Daruma_Registry_SintegraPath(const char* pasta)
{
    return Executa("Daruma_Registry_SintegraPath", {pasta},
                   [&](Chamada&) { Grava("ECF", "SintegraPath", Pasta(pasta)); });
}

DARUMA_API Daruma_Registry_MFD_LeituraMFCompleta(const char* valor)
{
    return Executa("Daruma_Registry_MFD_LeituraMFCompleta", {valor},
                   [&](Chamada&) { Grava("ECF", "MFD_LeituraMFCompleta", Chave01(valor)); });
}

DARUMA_API Daruma_Registry_RetornaValor(const char* produto, const char* chave, char* valor)
{
    return Executa("Daruma_Registry_RetornaValor", {produto, chave, valor}, [&](Chamada& c) {
        // produto is matched against the section names. Going through the table keeps callers to
        // the library's own keys and supplies the default for one never written, so a known key
        // answers even without an ini file.
        const Chave* k = Procura(Texto(produto).trimmed(), Texto(chave).trimmed());
        if (!k)
            throw Recusa(Motivo::ChaveInexistente,
                         QStringLiteral("chave inexistente: ") + Texto(produto) + u'/' + Texto(chave));
        c.Responde(valor, Le(*k));
    });
}
