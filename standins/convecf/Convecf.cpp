// CONVECF's own functions of libCONVECF.so, its settings file and how its printer differs
// from the BEMAFI32 adapter it is built from (see Convecf.h).
#include "standins/convecf/Convecf.h"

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

const QString kSecao = QStringLiteral("CONVECF");
const QString kChave = QStringLiteral("Path");

QString ArquivoConfiguracao()
{
    return plataforma::CaminhoBase(QStringLiteral("CONVERSOR.INI"));
}

// Nothing is cached here: the file is consulted at each call, so a folder written by
// ECF_Registry_Path counts from the next use. An empty result stands for no folder configured, and
// each caller decides what that means.
QString PastaLida()
{
    return plataforma::WinIniFile(ArquivoConfiguracao()).ReadString(kSecao, kChave).trimmed();
}

// The folder as CONVERSOR.INI names it; the library cannot report one without it.
QString PastaConfigurada()
{
    const QString pasta = PastaLida();
    if (pasta.isEmpty())
        throw Recusa(Motivo::ChaveInexistente, QStringLiteral("CONVERSOR.INI sem [CONVECF] Path"));
    return pasta;
}

// Refuses with ChaveInexistente when no folder is configured, through PastaConfigurada, so a
// caller never gets a path built on an empty folder.
QString NaPasta(const QString& relativo)
{
    return QDir(bemafi::CaminhoLocal(PastaConfigurada())).filePath(relativo);
}

// The readings still go somewhere without the file: the library's default, C:\.
QString ArquivoRetorno()
{
    const QString pasta = PastaLida();
    return QDir(bemafi::CaminhoLocal(pasta.isEmpty() ? QStringLiteral("C:\\") : pasta))
        .filePath(QStringLiteral("Retorno.txt"));
}

// Takes the last six characters of the serial number: 000123456789 gives a name starting with
// SW456789, followed by the day's extension. A shorter serial is used whole. The folder names are
// literal, blanks and ampersand included.
QString ArquivoCat52(const simecf::Estado& e, QDate dia)
{
    return NaPasta(QStringLiteral("SWEDA/RFD/S E F A Z - ArqDigital = [CD] & [Transmitir]/SW")
                   + e.identidade.serie.right(6) + simecf::ExtensaoCat52(dia));
}

// A printer refusal is told by its status bytes (-27), unless it is about what the command
// names (an argument, a rate, a payment form, an item or coupon that cannot be cancelled);
// a file the library could not make, or a day with nothing to put in it, by -6.
std::optional<int> CodigoRecusa(Motivo m)
{
    // An empty result means this profile names no code of its own for the motive. A motive added
    // to the enum later falls into the default and becomes -27 unless it is listed here.
    switch (m) {
    case Motivo::Parametro:
    case Motivo::Aliquota:
    case Motivo::FormaDesconhecida:
    case Motivo::CancelamentoNegado:
    case Motivo::ChaveInexistente:
        return std::nullopt;
    case Motivo::Arquivo:
        return -6;
    default:
        return -27;
    }
}

// The file calls report their failures as files not made.
void Grava(const QString& caminho, const QStringList& linhas)
{
    // Whatever motive GravaTexto refuses with is replaced by Arquivo, so that CodigoRecusa gives
    // -6, and the original text is kept. The lines are built by the caller before this try is
    // entered, so a refusal raised while building them keeps its own motive.
    try {
        simecf::GravaTexto(caminho, linhas);
    } catch (const Recusa& r) {
        throw Recusa(Motivo::Arquivo, QString::fromUtf8(r.what()));
    }
}

QString UmOuZero(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

namespace bemafi {

const Perfil& PerfilAtual()
{
    // Built once, on the first call, and shared by reference afterwards. It holds the path
    // functions rather than their results, so a folder changed later is still picked up.
    static const Perfil perfil = [] {
        Perfil p;
        p.arquivoLeituras = &ArquivoRetorno;
        p.larguraFirmwareMfd = 4;
        p.codigoRecusa = &CodigoRecusa;
        p.arquivoCat52 = &ArquivoCat52;
        p.cat52ExigeMovimento = true;
        p.codigoDesligada = 0;
        return p;
    }();
    return perfil;
}

} // namespace bemafi

CONVECF_API ECF_AbreCupomMFD(const char* cpfCnpj, const char* nome, const char* endereco)
{
    // Only the document reaches AbreCupom; the name and address go no further than the argument
    // list.
    return Executa("ECF_AbreCupomMFD", {cpfCnpj, nome, endereco}, [&](Chamada& c) { c.ecf.AbreCupom(Texto(cpfCnpj)); });
}

CONVECF_API ECF_StatusCupomFiscal(char* aberto)
{
    // A coupon counts as open for as long as the state holds one.
    return Consulta("ECF_StatusCupomFiscal", aberto, [](Chamada& c) { return UmOuZero(c.estado.cupom.has_value()); });
}

CONVECF_API ECF_VerificaZPendente(char* pendente)
{
    return Consulta("ECF_VerificaZPendente", pendente, [](Chamada& c) {
        const QDate movimento = c.estado.movimento;
        // Compares dates only, by the printer's clock: with a movement of the 14th the answer is 0
        // all that day and 1 from midnight of the 15th. With no valid movement date nothing is
        // pending.
        return UmOuZero(movimento.isValid() && c.ecf.Agora().date() > movimento);
    });
}

// The simulated printer cannot cancel a non-fiscal operation once issued.
CONVECF_API ECF_ContadorOperacoesNaoFiscaisCanceladasMFD(char* contador)
{
    return Consulta("ECF_ContadorOperacoesNaoFiscaisCanceladasMFD", contador,
                    [](Chamada&) { return simecf::Digitos(0, 4); });
}

CONVECF_API ECF_ContadorFitaDetalheMFD(char* contador)
{
    // There is no separate counter: the value is the number of documents the state holds.
    return Consulta("ECF_ContadorFitaDetalheMFD", contador,
                    [](Chamada& c) { return simecf::Digitos(c.estado.documentos.size(), 6); });
}

// Every non-fiscal receipt the simulated printer accepts is printed.
CONVECF_API ECF_ComprovantesNaoFiscaisNaoEmitidosMFD(char* contador)
{
    return Consulta("ECF_ComprovantesNaoFiscaisNaoEmitidosMFD", contador,
                    [](Chamada&) { return simecf::Digitos(0, 4); });
}

CONVECF_API ECF_RelatorioGerencialTEF(const char* texto)
{
    return Executa("ECF_RelatorioGerencialTEF", {texto}, [&](Chamada& c) { c.ecf.RelatorioGerencial(Texto(texto)); });
}

CONVECF_API ECF_UsaComprovanteNaoFiscalVinculadoTEF(const char* texto)
{
    return Executa("ECF_UsaComprovanteNaoFiscalVinculadoTEF", {texto},
                   [&](Chamada& c) { c.ecf.UsaVinculado(Texto(texto)); });
}

CONVECF_API ECF_Registry_Path(const char* pasta)
{
    return Executa("ECF_Registry_Path", {pasta}, [&](Chamada&) {
        const QString p = Texto(pasta).trimmed();
        // An empty folder is refused because PastaConfigurada would read it back as a missing
        // setting.
        if (p.isEmpty())
            throw Recusa(Motivo::Parametro, QStringLiteral("pasta vazia"));
        try {
            plataforma::WinIniFile(ArquivoConfiguracao()).WriteString(kSecao, kChave, p);
        } catch (const plataforma::ErroIni& e) {
            // A settings file that cannot be written is turned into a file refusal, the motive
            // that CodigoRecusa maps to -6.
            throw Recusa(Motivo::Arquivo, QString::fromUtf8(e.what()));
        }
    });
}

CONVECF_API ECF_RetornaPath(char* pasta)
{
    // Goes through PastaConfigurada, so a missing setting is a refusal here and not the default
    // folder that ArquivoRetorno falls back to.
    return Consulta("ECF_RetornaPath", pasta, [](Chamada&) { return PastaConfigurada(); });
}

CONVECF_API ECF_DownloadMF(const char* arquivo)
{
    return Executa("ECF_DownloadMF", {arquivo}, [&](Chamada& c) {
        const QString destino = Texto(arquivo).trimmed();
        // Checked after trimming, so a name made only of blanks is refused as a bad argument
        // before anything is generated.
        if (destino.isEmpty())
            throw Recusa(Motivo::Parametro, QStringLiteral("arquivo vazio"));
        Grava(bemafi::CaminhoLocal(destino), simecf::DownloadMfd(c.estado, c.estado.documentos));
    });
}

CONVECF_API ECF_ReproduzirMemoriaFiscalMFD(const char* tipo, const char* inicio, const char* fim, const char* arquivo)
{
    return Executa("ECF_ReproduzirMemoriaFiscalMFD", {tipo, inicio, fim, arquivo}, [&](Chamada& c) {
        // The type decides how both limits are parsed: 1 takes them as dates, 2 as reduction
        // numbers. Any other value is refused before Grava is reached, so no file is written for
        // it.
        const QString t = Texto(tipo).trimmed();
        QStringList leitura;
        if (t == QLatin1String("1"))
            leitura = c.ecf.LeituraMemoriaFiscal(bemafi::Data(inicio, "data inicial"), bemafi::Data(fim, "data final"),
                                                 false);
        else if (t == QLatin1String("2"))
            leitura = c.ecf.LeituraMemoriaFiscal(int(bemafi::Inteiro(inicio, "redução inicial")),
                                                 int(bemafi::Inteiro(fim, "redução final")), false);
        else
            throw Recusa(Motivo::Parametro, QStringLiteral("tipo de intervalo inválido: ") + t);
        Grava(bemafi::CaminhoLocal(Texto(arquivo)), leitura);
    });
}

CONVECF_API ECF_ArquivoSintegra2004MFD(const char* arquivo, const char* mes, const char* ano)
{
    return Executa("ECF_ArquivoSintegra2004MFD", {arquivo, mes, ano}, [&](Chamada& c) {
        simecf::DadosSintegra d;
        d.mes = int(bemafi::Inteiro(mes, "mês"));
        d.ano = int(bemafi::Inteiro(ano, "ano"));
        // Two-digit years belong to this century: 26 becomes 2026 and 99 becomes 2099. The range
        // check has to come after this step, since it refuses years below 2000; a full 1999 is
        // left as it is and refused.
        if (d.ano < 100)
            d.ano += 2000;
        if (d.mes < 1 || d.mes > 12 || d.ano < 2000)
            throw Recusa(Motivo::Parametro, QStringLiteral("mês ou ano inválido"));
        Grava(bemafi::CaminhoLocal(Texto(arquivo)), simecf::Sintegra(c.estado, d));
    });
}
