// The InterfaceEpson stand-in's non-fiscal documents, cash, drawer, clock and the day.
#include "standins/epson/InterfaceEpson.h"

#include "standins/epson/ChamadaEpson.h"

using epson::Chamada;
using epson::ExecutaNaPorta;
using epson::Numero;
using epson::Texto;
using simecf::Motivo;

// The five numbers appear only in the argument list, and the voucher opens the same way whatever
// they hold. The action's parameter is `ch` because `c` is already one of the numbers.
EPSON_API EPSON_NaoFiscal_Abrir_Comprovante(int a, int b, int c, int d, int reservado)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Abrir_Comprovante",
                          {Numero(a).constData(), Numero(b).constData(), Numero(c).constData(), Numero(d).constData(),
                           Numero(reservado).constData()},
                          [](Chamada& ch) { ch.ecf.AbreComprovante(); });
}

EPSON_API EPSON_NaoFiscal_Pagamento(const char* totalizador, const char* valor, int casas, const char* forma,
                                    int reservado)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Pagamento",
                          {totalizador, valor, Numero(casas).constData(), forma, Numero(reservado).constData()},
                          [&](Chamada& c) {
                              // The totalizer arrives as digits and is passed on as an int. The
                              // form goes on as trimmed text, without the epson::Forma lookup that
                              // the CCD opening makes.
                              c.ecf.RegistraNoComprovante(int(epson::Digitos(totalizador)),
                                                          epson::Centavos(valor, casas), Texto(forma).trimmed());
                          });
}

// The line comes padded to the columns: the blanks at its end print as nothing.
EPSON_API EPSON_NaoFiscal_Imprimir_Linha(const char* linha)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Imprimir_Linha", {linha}, [&](Chamada& c) {
        // Only blanks at the end are removed. Leading ones survive, since they place the text in
        // its column, and a line made only of blanks is still sent on as an empty one.
        QString texto = Texto(linha);
        while (texto.endsWith(u' '))
            texto.chop(1);
        // The document now open decides where the line goes, since the caller does not say. With
        // none of the three open the call is refused as out of sequence.
        const QString& aberto = c.estado.docAberto;
        if (aberto == QLatin1String("CDC"))
            c.ecf.UsaVinculado(texto);
        else if (aberto == QLatin1String("RG"))
            c.ecf.RelatorioGerencial(texto);
        else if (aberto == QLatin1String("CNF"))
            c.ecf.UsaComprovante(texto);
        else
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum documento para a linha"));
    });
}

EPSON_API EPSON_NaoFiscal_Fechar_Comprovante(int cortar)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Fechar_Comprovante", {Numero(cortar).constData()}, [](Chamada& c) {
        // One closing call serves two kinds of document: an open "CDC" needs FechaVinculado, and
        // everything else, including nothing open, goes to FechaComprovante, which has the last
        // word.
        if (c.estado.docAberto == QLatin1String("CDC"))
            c.ecf.FechaVinculado();
        else
            c.ecf.FechaComprovante();
    });
}

// Ends the non-fiscal voucher left open, whatever it held.
EPSON_API EPSON_NaoFiscal_Cancelar_Comprovante()
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Cancelar_Comprovante", {}, [](Chamada& c) {
        // Cancelling follows the same choice as closing, so it ends the document and does not undo
        // what was registered in it.
        if (c.estado.docAberto == QLatin1String("CDC"))
            c.ecf.FechaVinculado();
        else
            c.ecf.FechaComprovante();
    });
}

EPSON_API EPSON_NaoFiscal_Abrir_CCD(const char* forma, const char* valor, int casas, const char* parcelas)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Abrir_CCD", {forma, valor, Numero(casas).constData(), parcelas},
                          [&](Chamada& c) {
                              // The caller's form is resolved against the state's table first, and
                              // AbreVinculado receives the resulting name. The number of
                              // instalments stays in the argument list, and the last argument is
                              // left without a value.
                              const QString nome = epson::Forma(c.estado, forma);
                              c.ecf.AbreVinculado(nome, epson::Centavos(valor, casas), std::nullopt);
                          });
}

EPSON_API EPSON_NaoFiscal_Fechar_CCD(int cortar)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Fechar_CCD", {Numero(cortar).constData()},
                          [](Chamada& c) { c.ecf.FechaVinculado(); });
}

EPSON_API EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const char* numero)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial", {numero}, [&](Chamada& c) {
        // The report number only has to be 1 or more; it is not passed on, so every accepted
        // number opens the same report.
        if (epson::Digitos(numero) < 1)
            epson::Recusa(epson::kErroParametro, QStringLiteral("relatório inexistente"));
        // RelatorioGerencial both opens the report and prints its lines, so without this test a
        // second opening would be taken as one more line of the report already open.
        if (c.estado.docAberto == QLatin1String("RG"))
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("relatório gerencial já aberto"));
        // The empty text opens the report; its lines follow through
        // EPSON_NaoFiscal_Imprimir_Linha.
        c.ecf.RelatorioGerencial(QString());
    });
}

EPSON_API EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(int cortar)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial", {Numero(cortar).constData()},
                          [](Chamada& c) { c.ecf.FechaRelatorioGerencial(); });
}

EPSON_API EPSON_NaoFiscal_Sangria(const char* valor, int casas)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Sangria", {valor, Numero(casas).constData()},
                          [&](Chamada& c) { c.ecf.Sangria(epson::Centavos(valor, casas)); });
}

EPSON_API EPSON_NaoFiscal_Fundo_Troco(const char* valor, int casas)
{
    return ExecutaNaPorta("EPSON_NaoFiscal_Fundo_Troco", {valor, Numero(casas).constData()}, [&](Chamada& c) {
        // The supply is registered under entry 0 of the forms, as the caller names none. Qt's
        // value() gives a default entry instead of failing when there is no such entry.
        c.ecf.Suprimento(epson::Centavos(valor, casas), c.estado.formas.value(0));
    });
}

EPSON_API EPSON_Impressora_Abrir_Gaveta()
{
    return ExecutaNaPorta("EPSON_Impressora_Abrir_Gaveta", {}, [](Chamada& c) { c.ecf.AbreGaveta(); });
}

EPSON_API EPSON_Gaveta_Obter_Estado(int* aberta)
{
    // The list holds a null in place of `aberta`, because it is an output and has no text to
    // record.
    return ExecutaNaPorta(
        "EPSON_Gaveta_Obter_Estado", {nullptr},
        [&](Chamada& c) {
            // The pointer is tested before the write below, which depends on Recusa not returning.
            if (!aberta)
                epson::Recusa(epson::kErroParametro, QStringLiteral("sem destino para o estado"));
            *aberta = c.estado.gavetaAberta ? 1 : 0;
        },
        true);
}

// The forms are programmed at the printer's installation; the stand-in keeps its table.
EPSON_API EPSON_Config_Forma_Pagamento(int vinculado, const char* codigo, const char* nome)
{
    // The action does nothing but refuse, so this call never changes the table of forms, whatever
    // the arguments.
    return ExecutaNaPorta("EPSON_Config_Forma_Pagamento", {Numero(vinculado).constData(), codigo, nome}, [](Chamada&) {
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("formas já programadas"));
    });
}

EPSON_API EPSON_Config_Horario_Verao()
{
    // The call carries no wanted state: it asks for a switch, so the caller must know the present
    // setting.
    return ExecutaNaPorta("EPSON_Config_Horario_Verao", {}, [](Chamada& c) { c.ecf.TrocaHorarioVerao(); });
}

EPSON_API EPSON_RelatorioFiscal_LeituraX()
{
    return ExecutaNaPorta("EPSON_RelatorioFiscal_LeituraX", {}, [](Chamada& c) { c.ecf.LeituraX(); });
}

EPSON_API EPSON_RelatorioFiscal_RZ(const char* data, const char* hora, int reservado, char* resposta)
{
    return ExecutaNaPorta("EPSON_RelatorioFiscal_RZ", {data, hora, Numero(reservado).constData(), nullptr},
                          [&](Chamada& c) {
                              // The reduction must come before the answer, which reads the counter
                              // from the state afterwards. The counter is padded to four digits,
                              // so 37 is answered as "0037". A null `resposta` skips the answer
                              // but not the reduction; the date and time are not used by it.
                              c.ecf.ReducaoZ();
                              if (resposta)
                                  c.Responde(resposta, QStringLiteral("%1").arg(c.estado.crz, 4, 10, QLatin1Char('0')));
                          });
}

// The day opens with an X reading; the caller's supply follows as its own document.
EPSON_API EPSON_RelatorioFiscal_Abrir_Dia()
{
    // The opening is made with a supply of zero, under the same entry 0 of the forms that
    // EPSON_NaoFiscal_Fundo_Troco uses.
    return ExecutaNaPorta("EPSON_RelatorioFiscal_Abrir_Dia", {},
                          [](Chamada& c) { c.ecf.AberturaDia(0, c.estado.formas.value(0)); });
}
