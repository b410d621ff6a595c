// The readings, the journal download and format, Sintegra and CAT 52 of the elgin.dll stand-in.
#include "standins/elgin/Elgin.h"

#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"
#include "standins/elgin/ChamadaElgin.h"
#include "standins/simecf/ArquivosEcf.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

using elgin::Chamada;
using elgin::Texto;
using simecf::Motivo;

namespace {

// The library's own settings: the system folder's copy first, else the base folder's.
QString ArquivoIni()
{
    // Looked up anew on each call: a copy that appears in the system folder takes over at once,
    // and moves both IMPR2.TXT and the PathRFD in force, since both hang on this path.
    const QString sistema = plataforma::MapeiaCaminho(QStringLiteral("C:\\WINDOWS\\system32\\Elgin.ini"));
    if (QFileInfo::exists(sistema))
        return sistema;
    const QString base = plataforma::CaminhoBase(QStringLiteral("Elgin.ini"));
    if (QFileInfo::exists(base))
        return base;
    // With neither copy there is no path to return, so Recusa must not come back here.
    elgin::Recusa(elgin::kElginSemIni, QStringLiteral("Elgin.ini não encontrado"));
}

// Two-digit day and month and a four-digit year, blanks around them dropped: "05/03/2010" is 5
// March 2010. A day the calendar lacks, such as "31/02/2010", is refused like plain garbage.
QDate Data(const char* s)
{
    const QDate d = QDate::fromString(Texto(s).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        elgin::Recusa(elgin::kElginParametro, QStringLiteral("data inválida: ") + Texto(s));
    return d;
}

// Read in base 10, so leading zeros do no harm: "0012" gives 12. Empty text, letters and values
// too large for an int leave ok false and are refused together with negatives; zero passes, and
// callers that need a narrower range check it themselves.
int Numero(const char* s)
{
    bool ok = false;
    const int n = Texto(s).trimmed().toInt(&ok);
    if (!ok || n < 0)
        elgin::Recusa(elgin::kElginParametro, QStringLiteral("número inválido: ") + Texto(s));
    return n;
}

// Case and surrounding blanks do not matter: " S" is simplified. Any other text, the empty one
// included, is refused rather than taken as complete.
bool Simplificada(const char* tipo)
{
    const QString t = Texto(tipo).trimmed().toLower();
    if (t != QLatin1String("s") && t != QLatin1String("c"))
        elgin::Recusa(elgin::kElginParametro, QStringLiteral("tipo de leitura inválido"));
    return t == QLatin1String("s");
}

// Shared by the printed and the file readings, so both accept the same arguments. The kind is
// checked before the range, so with both wrong the refusal is about the kind. porData picks the
// overload through the argument types, QDate or int.
QStringList Leitura(Chamada& c, bool porData, const char* inicio, const char* fim, const char* tipo)
{
    const bool simplificada = Simplificada(tipo);
    return porData ? c.ecf.LeituraMemoriaFiscal(Data(inicio), Data(fim), simplificada)
                   : c.ecf.LeituraMemoriaFiscal(Numero(inicio), Numero(fim), simplificada);
}

// The arguments go to ExecutaElgin as raw text and are parsed inside the action, so a malformed
// date or number is refused within the call, after its arguments were handed over as received.
int LeituraArquivo(const char* funcao, bool porData, const char* inicio, const char* fim, const char* tipo)
{
    return elgin::ExecutaElgin(funcao, {Texto(inicio), Texto(fim), Texto(tipo)}, [&](Chamada& c) {
        // The Elgin.ini lookup comes first, so without that file no reading is made. The reading
        // is complete before GravaTexto starts, so a refused kind or range leaves an earlier
        // IMPR2.TXT as it was.
        const QString destino = QFileInfo(ArquivoIni()).absolutePath() + QStringLiteral("/IMPR2.TXT");
        simecf::GravaTexto(destino, Leitura(c, porData, inicio, fim, tipo));
    });
}

// Needs no Elgin.ini, unlike the file readings: the lines go straight to the simulated printer.
int LeituraPapel(const char* funcao, bool porData, const char* inicio, const char* fim, const char* tipo)
{
    return elgin::ExecutaElgin(funcao, {Texto(inicio), Texto(fim), Texto(tipo)},
                               [&](Chamada& c) { c.ecf.ImprimeLeitura(Leitura(c, porData, inicio, fim, tipo)); });
}

// The kind decides how the two ends are parsed: with "1" they must be dates, with "2" whole
// numbers. "2" with "000120" and "000135" therefore asks for COOs 120 to 135, while the same ends
// with "1" are refused as dates.
QList<simecf::Documento> Faixa(const simecf::Estado& e, const char* tipo, const char* inicio, const char* fim)
{
    const QString t = Texto(tipo).trimmed();
    if (t == QLatin1String("1"))
        return simecf::DocumentosPorData(e, Data(inicio), Data(fim));
    if (t == QLatin1String("2"))
        return simecf::DocumentosPorCoo(e, Numero(inicio), Numero(fim));
    elgin::Recusa(elgin::kElginParametro, QStringLiteral("tipo de faixa inválido: ") + t);
}

// A blank name is refused before the mapping, so that no folder is taken for the file. The mapping
// turns the caller's Windows path into one of this platform.
QString Caminho(const char* arquivo)
{
    const QString t = Texto(arquivo).trimmed();
    if (t.isEmpty())
        elgin::Recusa(elgin::kElginParametro, QStringLiteral("arquivo não informado"));
    return plataforma::MapeiaCaminho(t);
}

// The CAT 52 file of a day, named as the maker names it, in [Sistema] PathRFD.
void GeraCat52(Chamada& c, QDate dia)
{
    const QString pasta = plataforma::WinIniFile(ArquivoIni())
                              .ReadString(QStringLiteral("Sistema"), QStringLiteral("PathRFD"), QStringLiteral("C:\\"));
    // Documents are picked by movement date, not by the time of issue: one issued after midnight
    // while the movement is still the day before goes into the day before. A day with no documents
    // still goes on to be written.
    QList<simecf::Documento> doDia;
    for (const simecf::Documento& d : c.estado.documentos)
        if (d.movimento == dia)
            doDia << d;
    // The last six characters of the serial number tell printers apart and the extension tells
    // days apart: a serial ending in 012345 gives "EL012345" plus the extension for `dia`. Asking
    // again for the same day gives the same name.
    const QString nome = QStringLiteral("EL") + c.estado.identidade.serie.right(6) + simecf::ExtensaoCat52(dia);
    simecf::GravaTexto(QDir(plataforma::MapeiaCaminho(pasta)).filePath(nome), simecf::Cat52(c.estado, doDia, dia));
}

} // namespace

ELGIN_API Elgin_LeituraMemoriaFiscalData(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraPapel("Elgin_LeituraMemoriaFiscalData", true, inicio, fim, tipo);
}

ELGIN_API Elgin_LeituraMemoriaFiscalReducao(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraPapel("Elgin_LeituraMemoriaFiscalReducao", false, inicio, fim, tipo);
}

ELGIN_API Elgin_LeituraMemoriaFiscalSerialData(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraArquivo("Elgin_LeituraMemoriaFiscalSerialData", true, inicio, fim, tipo);
}

ELGIN_API Elgin_LeituraMemoriaFiscalSerialReducao(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraArquivo("Elgin_LeituraMemoriaFiscalSerialReducao", false, inicio, fim, tipo);
}

ELGIN_API Elgin_DownloadMFD(const char* arquivo, const char* tipo, const char* inicio, const char* fim,
                            const char* usuario)
{
    return elgin::ExecutaElgin(
        "Elgin_DownloadMFD", {Texto(arquivo), Texto(tipo), Texto(inicio), Texto(fim), Texto(usuario)}, [&](Chamada& c) {
            // The range is resolved before the file name is looked at, so a bad range is refused
            // with nothing written. `usuario` goes into the argument list but not into the
            // download.
            const QList<simecf::Documento> docs = Faixa(c.estado, tipo, inicio, fim);
            simecf::GravaTexto(Caminho(arquivo), simecf::DownloadMfd(c.estado, docs));
        });
}

ELGIN_API Elgin_FormatoDadosMFD(const char* origem, const char* destino, const char* formato, const char* tipo,
                                const char* inicio, const char* fim, const char* usuario)
{
    return elgin::ExecutaElgin(
        "Elgin_FormatoDadosMFD",
        {Texto(origem), Texto(destino), Texto(formato), Texto(tipo), Texto(inicio), Texto(fim), Texto(usuario)},
        [&](Chamada& c) {
            // The documents come from the downloaded file, not from the printer's list, so the
            // range is the one the download was made with. The origin is read in full before the
            // destination is written.
            const QList<simecf::Documento> baixados = simecf::LeDownloadMfd(simecf::LeTexto(Caminho(origem)));
            simecf::GravaTexto(Caminho(destino), simecf::MfdFormatada(c.estado, baixados));
        });
}

ELGIN_API Elgin_RelatorioSintegraMFD(int, const char* arquivo, const char* mes, const char* ano,
                                     const char* razaoSocial, const char* endereco, const char* numero,
                                     const char* complemento, const char* bairro, const char* cidade, const char* cep,
                                     const char* telefone, const char* fax, const char* contato)
{
    return elgin::ExecutaElgin(
        "Elgin_RelatorioSintegraMFD",
        {Texto(arquivo), Texto(mes), Texto(ano), Texto(razaoSocial), Texto(endereco), Texto(numero), Texto(complemento),
         Texto(bairro), Texto(cidade), Texto(cep), Texto(telefone), Texto(fax), Texto(contato)},
        [&](Chamada& c) {
            simecf::DadosSintegra d;
            d.mes = Numero(mes);
            d.ano = Numero(ano);
            // The sizes are checked on the text because Numero accepts shorter forms: "3" parses
            // as month 3 but is refused, "03" passes. Month "13" has the right size and fails the
            // range check.
            if (Texto(mes).trimmed().size() != 2 || Texto(ano).trimmed().size() != 4 || d.mes < 1 || d.mes > 12)
                elgin::Recusa(elgin::kElginParametro, QStringLiteral("mês ou ano inválido"));
            d.razaoSocial = Texto(razaoSocial);
            d.endereco = Texto(endereco);
            d.numero = Texto(numero);
            d.complemento = Texto(complemento);
            d.bairro = Texto(bairro);
            d.cidade = Texto(cidade);
            d.cep = Texto(cep);
            d.telefone = Texto(telefone);
            d.fax = Texto(fax);
            d.contato = Texto(contato);
            simecf::GravaTexto(Caminho(arquivo), simecf::Sintegra(c.estado, d));
        });
}

ELGIN_API RFD_ConvertedaMFD(const char* crz)
{
    return elgin::ExecutaElgin("RFD_ConvertedaMFD", {Texto(crz)}, [&](Chamada& c) {
        const int n = Numero(crz);
        // Compared as numbers, so "0012" finds Z 12. The Z supplies only its movement date; the
        // file is then made as for a request by date.
        for (const simecf::RegistroZ& z : c.estado.memoriaFiscal)
            if (z.crz == n) {
                GeraCat52(c, z.movimento);
                // Leaves the action, not the exported function: ExecutaElgin still finishes the
                // call and gives the result code.
                return;
            }
        // Reached when no Z in the fiscal memory has the number, which includes a printer with no
        // Z yet.
        throw simecf::Recusa(Motivo::Arquivo, QStringLiteral("redução inexistente"));
    });
}

ELGIN_API RFD_ConvertedaMFDData(const char* data)
{
    // No Z is looked for here: a valid date is enough, so a day that is still open can be asked
    // for too.
    return elgin::ExecutaElgin("RFD_ConvertedaMFDData", {Texto(data)}, [&](Chamada& c) { GeraCat52(c, Data(data)); });
}
