// Non-fiscal documents, cash operations, drawer, X and Z of the stand-in library.
#include "standins/bemafi32/Bemafi32.h"

#include "standins/bemafi32/ChamadaBemafi.h"

using bemafi::Chamada;
using bemafi::Executa;
using bemafi::Inteiro;
using bemafi::Texto;
using simecf::Motivo;
using simecf::Recusa;

namespace {

// A non-fiscal totalizer by its index ("01") or, as tills that keep a code send it, by its name.
int Totalizador(const simecf::Estado& e, const char* indice)
{
    const QString t = Texto(indice).trimmed();
    bool numero = false;
    const int n = t.toInt(&numero);
    if (numero && n >= 1 && n <= simecf::kNumNaoFiscais)
        return n;
    for (qsizetype i = 0; !numero && !t.isEmpty() && i < e.naoFiscais.size(); ++i)
        if (e.naoFiscais.at(i).trimmed().compare(t, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("totalizador não fiscal inexistente: ") + t);
}

void ExigeTexto(const char* texto, int limite)
{
    const QString t = Texto(texto);
    if (t.isEmpty() || t.size() > limite)
        throw Recusa(Motivo::Parametro, QStringLiteral("texto vazio ou longo demais"));
}

} // namespace

BEMAFI_API Bematech_FI_LeituraX()
{
    return Executa("Bematech_FI_LeituraX", {}, [](Chamada& c) { c.ecf.LeituraX(); });
}

BEMAFI_API Bematech_FI_ReducaoZ(const char* data, const char* hora)
{
    return Executa("Bematech_FI_ReducaoZ", {data, hora}, [&](Chamada& c) {
        // The till sends its own date and time; the printer keeps its clock and only checks them.
        if (!Texto(data).trimmed().isEmpty())
            bemafi::Data(data, "data");
        const QString h = Texto(hora).trimmed();
        if (!h.isEmpty() && !QTime::fromString(h, QStringLiteral("hh:mm:ss")).isValid())
            throw Recusa(Motivo::Parametro, QStringLiteral("hora inválida"));
        c.ecf.ReducaoZ();
    });
}

BEMAFI_API Bematech_FI_FechaRelatorioXouZ()
{
    return Executa("Bematech_FI_FechaRelatorioXouZ", {}, [](Chamada& c) { c.ecf.FechaRelatorioGerencial(); });
}

BEMAFI_API Bematech_FI_Sangria(const char* valor)
{
    return Executa("Bematech_FI_Sangria", {valor}, [&](Chamada& c) { c.ecf.Sangria(bemafi::Valor(valor, "valor")); });
}

BEMAFI_API Bematech_FI_Suprimento(const char* valor, const char* forma)
{
    return Executa("Bematech_FI_Suprimento", {valor, forma},
                   [&](Chamada& c) { c.ecf.Suprimento(bemafi::Valor(valor, "valor"), Texto(forma)); });
}

BEMAFI_API Bematech_FI_AberturaDoDia(const char* valor, const char* forma)
{
    return Executa("Bematech_FI_AberturaDoDia", {valor, forma},
                   [&](Chamada& c) { c.ecf.AberturaDia(bemafi::Valor(valor, "valor"), Texto(forma)); });
}

BEMAFI_API Bematech_FI_AcionaGaveta()
{
    return Executa("Bematech_FI_AcionaGaveta", {}, [](Chamada& c) { c.ecf.AbreGaveta(); });
}

BEMAFI_API Bematech_FI_VerificaEstadoGaveta(int* estado)
{
    return Executa("Bematech_FI_VerificaEstadoGaveta", {estado},
                   [&](Chamada& c) { c.Responde(estado, c.estado.gavetaAberta ? 0 : 1); });
}

BEMAFI_API Bematech_FI_RecebimentoNaoFiscal(const char* indiceTotalizador, const char* valor, const char* forma)
{
    return Executa("Bematech_FI_RecebimentoNaoFiscal", {indiceTotalizador, valor, forma}, [&](Chamada& c) {
        c.ecf.RecebimentoNaoFiscal(Totalizador(c.estado, indiceTotalizador), bemafi::Valor(valor, "valor"), Texto(forma));
    });
}

BEMAFI_API Bematech_FI_EfetuaRecebimentoNaoFiscalMFD(const char* indiceTotalizador, const char* valor)
{
    return Executa("Bematech_FI_EfetuaRecebimentoNaoFiscalMFD", {indiceTotalizador, valor}, [&](Chamada& c) {
        c.ecf.RecebimentoNaoFiscal(Totalizador(c.estado, indiceTotalizador), bemafi::Valor(valor, "valor"),
                                   c.estado.formas.value(0));
    });
}

BEMAFI_API Bematech_FI_AbreComprovanteNaoFiscalVinculado(const char* forma, const char* valor, const char* coo)
{
    return Executa("Bematech_FI_AbreComprovanteNaoFiscalVinculado", {forma, valor, coo}, [&](Chamada& c) {
        const bool semCoo = Texto(coo).trimmed().isEmpty();
        c.ecf.AbreVinculado(Texto(forma), bemafi::ValorOpcional(valor, "valor"),
                            semCoo ? std::nullopt : std::optional<int>(int(Inteiro(coo, "COO"))));
    });
}

BEMAFI_API Bematech_FI_UsaComprovanteNaoFiscalVinculado(const char* texto)
{
    return Executa("Bematech_FI_UsaComprovanteNaoFiscalVinculado", {texto}, [&](Chamada& c) {
        ExigeTexto(texto, 618);
        c.ecf.UsaVinculado(Texto(texto));
    });
}

BEMAFI_API Bematech_FI_FechaComprovanteNaoFiscalVinculado()
{
    return Executa("Bematech_FI_FechaComprovanteNaoFiscalVinculado", {}, [](Chamada& c) { c.ecf.FechaVinculado(); });
}

BEMAFI_API Bematech_FI_ReimpressaoNaoFiscalVinculadoMFD()
{
    return Executa("Bematech_FI_ReimpressaoNaoFiscalVinculadoMFD", {}, [](Chamada&) {
        throw Recusa(Motivo::Sequencia, QStringLiteral("reimpressão não disponível no simulador"));
    });
}

BEMAFI_API Bematech_FI_RelatorioGerencial(const char* texto)
{
    return Executa("Bematech_FI_RelatorioGerencial", {texto}, [&](Chamada& c) {
        ExigeTexto(texto, 618);
        c.ecf.RelatorioGerencial(Texto(texto));
    });
}

BEMAFI_API Bematech_FI_FechaRelatorioGerencial()
{
    return Executa("Bematech_FI_FechaRelatorioGerencial", {}, [](Chamada& c) { c.ecf.FechaRelatorioGerencial(); });
}

BEMAFI_API Bematech_FI_Autenticacao()
{
    return Executa("Bematech_FI_Autenticacao", {}, [](Chamada& c) { c.ecf.Autentica(QString()); });
}

BEMAFI_API Bematech_FI_AutenticacaoMFD(const char* linhas, const char* texto)
{
    return Executa("Bematech_FI_AutenticacaoMFD", {linhas, texto}, [&](Chamada& c) {
        const qint64 n = Inteiro(linhas, "linhas");
        if (n < 1 || n > 14 || Texto(texto).size() > 13)
            throw Recusa(Motivo::Parametro, QStringLiteral("autenticação inválida"));
        c.ecf.Autentica(Texto(texto));
    });
}

BEMAFI_API Bematech_FI_ProgramaHorarioVerao()
{
    return Executa("Bematech_FI_ProgramaHorarioVerao", {}, [](Chamada& c) { c.ecf.TrocaHorarioVerao(); });
}

BEMAFI_API Bematech_FI_ImprimeCheque(const char* banco, const char* valor, const char* favorecido,
                                     const char* cidade, const char* data, const char* mensagem)
{
    return Executa("Bematech_FI_ImprimeCheque", {banco, valor, favorecido, cidade, data, mensagem}, [&](Chamada& c) {
        Inteiro(banco, "banco");
        c.ecf.ImprimeCheque({Texto(banco), bemafi::Valor(valor, "valor"), Texto(favorecido), Texto(cidade), Texto(mensagem),
                             bemafi::Data(data, "data")});
    });
}

BEMAFI_API Bematech_FI_ImprimeChequeMFD(const char* banco, const char* valor, const char* favorecido,
                                        const char* cidade, const char* data, const char* mensagem,
                                        const char* imprimeVerso, const char* linhasVerso)
{
    return Executa("Bematech_FI_ImprimeChequeMFD", {banco, valor, favorecido, cidade, data, mensagem, imprimeVerso, linhasVerso}, [&](Chamada& c) {
        Inteiro(banco, "banco");
        Inteiro(imprimeVerso, "verso");
        Inteiro(linhasVerso, "linhas do verso");
        // The plain-number amount is in reais: "1500" is 1500,00.
        c.ecf.ImprimeCheque({Texto(banco), Inteiro(valor, "valor") * 100, Texto(favorecido), Texto(cidade), Texto(mensagem),
                             bemafi::Data(data, "data")});
    });
}

BEMAFI_API Bematech_FI_ProgramaIdAplicativoMFD(const char* identificacao)
{
    return Executa("Bematech_FI_ProgramaIdAplicativoMFD", {identificacao}, [&](Chamada&) { ExigeTexto(identificacao, 84); });
}
