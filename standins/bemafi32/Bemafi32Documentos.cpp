// Non-fiscal documents, cash operations, drawer, X and Z of the stand-in library.
#include "standins/bemafi32/Bemafi32.h"

#include "standins/bemafi32/ChamadaBemafi.h"
#include "standins/bemafi32/PerfilBemafi.h"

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

BEMAFI_API BEMAFI_FUNCAO(LeituraX)()
{
    return Executa(BEMAFI_NOME(LeituraX), {}, [](Chamada& c) { c.ecf.LeituraX(); });
}

BEMAFI_API BEMAFI_FUNCAO(ReducaoZ)(const char* data, const char* hora)
{
    return Executa(BEMAFI_NOME(ReducaoZ), {data, hora}, [&](Chamada& c) {
        // The till sends its own date and time; the printer keeps its clock and only checks them.
        if (!Texto(data).trimmed().isEmpty())
            bemafi::Data(data, "data");
        const QString h = Texto(hora).trimmed();
        if (!h.isEmpty() && !QTime::fromString(h, QStringLiteral("hh:mm:ss")).isValid())
            throw Recusa(Motivo::Parametro, QStringLiteral("hora inválida"));
        c.ecf.ReducaoZ();
    });
}

BEMAFI_API BEMAFI_FUNCAO(FechaRelatorioXouZ)()
{
    return Executa(BEMAFI_NOME(FechaRelatorioXouZ), {}, [](Chamada& c) { c.ecf.FechaRelatorioGerencial(); });
}

BEMAFI_API BEMAFI_FUNCAO(Sangria)(const char* valor)
{
    return Executa(BEMAFI_NOME(Sangria), {valor}, [&](Chamada& c) { c.ecf.Sangria(bemafi::Valor(valor, "valor")); });
}

BEMAFI_API BEMAFI_FUNCAO(Suprimento)(const char* valor, const char* forma)
{
    return Executa(BEMAFI_NOME(Suprimento), {valor, forma},
                   [&](Chamada& c) { c.ecf.Suprimento(bemafi::Valor(valor, "valor"), Texto(forma)); });
}

BEMAFI_API BEMAFI_FUNCAO(AberturaDoDia)(const char* valor, const char* forma)
{
    return Executa(BEMAFI_NOME(AberturaDoDia), {valor, forma},
                   [&](Chamada& c) { c.ecf.AberturaDia(bemafi::Valor(valor, "valor"), Texto(forma)); });
}

BEMAFI_API BEMAFI_FUNCAO(AcionaGaveta)()
{
    return Executa(BEMAFI_NOME(AcionaGaveta), {}, [](Chamada& c) { c.ecf.AbreGaveta(); });
}

BEMAFI_API BEMAFI_FUNCAO(VerificaEstadoGaveta)(int* estado)
{
    // By level, the caller passes the sensor's value for "open" (drawers are wired either way)
    // and gets it back while the drawer is open; otherwise 0 is open and 1 closed.
    const int nivelAberta = bemafi::PerfilAtual().gavetaPorNivel && estado && *estado != 0 ? 1 : 0;
    return Executa(BEMAFI_NOME(VerificaEstadoGaveta), {estado},
                   [&](Chamada& c) { c.Responde(estado, c.estado.gavetaAberta ? nivelAberta : 1 - nivelAberta); });
}

BEMAFI_API BEMAFI_FUNCAO(RecebimentoNaoFiscal)(const char* indiceTotalizador, const char* valor, const char* forma)
{
    return Executa(BEMAFI_NOME(RecebimentoNaoFiscal), {indiceTotalizador, valor, forma}, [&](Chamada& c) {
        const qint64 v =
            bemafi::PerfilAtual().recebimentoEmCentavos ? Inteiro(valor, "valor") : bemafi::Valor(valor, "valor");
        c.ecf.RecebimentoNaoFiscal(Totalizador(c.estado, indiceTotalizador), v, Texto(forma));
    });
}

BEMAFI_API BEMAFI_FUNCAO(EfetuaRecebimentoNaoFiscalMFD)(const char* indiceTotalizador, const char* valor)
{
    return Executa(BEMAFI_NOME(EfetuaRecebimentoNaoFiscalMFD), {indiceTotalizador, valor}, [&](Chamada& c) {
        c.ecf.RecebimentoNaoFiscal(Totalizador(c.estado, indiceTotalizador), bemafi::Valor(valor, "valor"),
                                   c.estado.formas.value(0));
    });
}

BEMAFI_API BEMAFI_FUNCAO(AbreComprovanteNaoFiscalVinculado)(const char* forma, const char* valor, const char* coo)
{
    return Executa(BEMAFI_NOME(AbreComprovanteNaoFiscalVinculado), {forma, valor, coo}, [&](Chamada& c) {
        const bool semCoo = Texto(coo).trimmed().isEmpty();
        c.ecf.AbreVinculado(Texto(forma), bemafi::ValorOpcional(valor, "valor"),
                            semCoo ? std::nullopt : std::optional<int>(int(Inteiro(coo, "COO"))));
    });
}

BEMAFI_API BEMAFI_FUNCAO(UsaComprovanteNaoFiscalVinculado)(const char* texto)
{
    return Executa(BEMAFI_NOME(UsaComprovanteNaoFiscalVinculado), {texto}, [&](Chamada& c) {
        ExigeTexto(texto, 618);
        // Blanks a library pads the line with to its width leave nothing on the paper; a
        // blank line stays one blank.
        QString linha = Texto(texto);
        while (linha.size() > 1 && linha.endsWith(u' '))
            linha.chop(1);
        c.ecf.UsaVinculado(linha);
    });
}

BEMAFI_API BEMAFI_FUNCAO(FechaComprovanteNaoFiscalVinculado)()
{
    return Executa(BEMAFI_NOME(FechaComprovanteNaoFiscalVinculado), {}, [](Chamada& c) { c.ecf.FechaVinculado(); });
}

BEMAFI_API BEMAFI_FUNCAO(ReimpressaoNaoFiscalVinculadoMFD)()
{
    return Executa(BEMAFI_NOME(ReimpressaoNaoFiscalVinculadoMFD), {}, [](Chamada&) {
        throw Recusa(Motivo::Sequencia, QStringLiteral("reimpressão não disponível no simulador"));
    });
}

BEMAFI_API BEMAFI_FUNCAO(RelatorioGerencial)(const char* texto)
{
    return Executa(BEMAFI_NOME(RelatorioGerencial), {texto}, [&](Chamada& c) {
        ExigeTexto(texto, 618);
        c.ecf.RelatorioGerencial(Texto(texto));
    });
}

BEMAFI_API BEMAFI_FUNCAO(FechaRelatorioGerencial)()
{
    return Executa(BEMAFI_NOME(FechaRelatorioGerencial), {}, [](Chamada& c) { c.ecf.FechaRelatorioGerencial(); });
}

BEMAFI_API BEMAFI_FUNCAO(Autenticacao)()
{
    return Executa(BEMAFI_NOME(Autenticacao), {}, [](Chamada& c) { c.ecf.Autentica(QString()); });
}

BEMAFI_API BEMAFI_FUNCAO(AutenticacaoMFD)(const char* linhas, const char* texto)
{
    return Executa(BEMAFI_NOME(AutenticacaoMFD), {linhas, texto}, [&](Chamada& c) {
        const qint64 n = Inteiro(linhas, "linhas");
        if (n < 1 || n > 14 || Texto(texto).size() > 13)
            throw Recusa(Motivo::Parametro, QStringLiteral("autenticação inválida"));
        c.ecf.Autentica(Texto(texto));
    });
}

BEMAFI_API BEMAFI_FUNCAO(ProgramaHorarioVerao)()
{
    return Executa(BEMAFI_NOME(ProgramaHorarioVerao), {}, [](Chamada& c) { c.ecf.TrocaHorarioVerao(); });
}

BEMAFI_API BEMAFI_FUNCAO(ImprimeCheque)(const char* banco, const char* valor, const char* favorecido,
                                        const char* cidade, const char* data, const char* mensagem)
{
    return Executa(BEMAFI_NOME(ImprimeCheque), {banco, valor, favorecido, cidade, data, mensagem}, [&](Chamada& c) {
        Inteiro(banco, "banco");
        c.ecf.ImprimeCheque({Texto(banco), bemafi::Valor(valor, "valor"), Texto(favorecido), Texto(cidade),
                             Texto(mensagem), bemafi::Data(data, "data")});
    });
}

BEMAFI_API BEMAFI_FUNCAO(ImprimeChequeMFD)(const char* banco, const char* valor, const char* favorecido,
                                           const char* cidade, const char* data, const char* mensagem,
                                           const char* imprimeVerso, const char* linhasVerso)
{
    return Executa(BEMAFI_NOME(ImprimeChequeMFD),
                   {banco, valor, favorecido, cidade, data, mensagem, imprimeVerso, linhasVerso}, [&](Chamada& c) {
                       Inteiro(banco, "banco");
                       Inteiro(imprimeVerso, "verso");
                       Inteiro(linhasVerso, "linhas do verso");
                       // The plain-number amount is in reais: "1500" is 1500,00.
                       c.ecf.ImprimeCheque({Texto(banco), Inteiro(valor, "valor") * 100, Texto(favorecido),
                                            Texto(cidade), Texto(mensagem), bemafi::Data(data, "data")});
                   });
}

BEMAFI_API BEMAFI_FUNCAO(ProgramaIdAplicativoMFD)(const char* identificacao)
{
    return Executa(BEMAFI_NOME(ProgramaIdAplicativoMFD), {identificacao},
                   [&](Chamada&) { ExigeTexto(identificacao, 84); });
}
