#pragma once
// The back office's tables the till opens, in the order it opens them (which is also the
// order the undo replays them in), with the folder below the root, the number of index
// files and when each is opened.
#include <QtCore/QList>
#include <QtCore/QString>

enum class TAberturaTabela {
    Sempre,
    ComContValid,       // Paramet has the column ContValid
    SeArquivoExiste,    // the table's file is below the root
    ComPosto,           // the setting UsaPosto is "S"
    ComFarmaciaPopular, // the setting ControlaFarmaciaPopular is on
};

struct TDescricaoTabela {
    QString nome;
    QString pasta; // "" or "FAT\", as the back office names it
    int indices = 0;
    TAberturaTabela abertura = TAberturaTabela::Sempre;
    // Paramet's column PediPDV adds the index that orders the orders by till and coupon.
    bool indiceComPediPdv = false;
    // Opened after the settings are loaded, since the settings decide whether it is.
    bool depoisDosParametros() const
    {
        return abertura == TAberturaTabela::ComPosto || abertura == TAberturaTabela::ComFarmaciaPopular;
    }
};

const QList<TDescricaoTabela>& TabelasRetaguarda();

// Index file n of a table and its tag: the first 7 characters of the name and the number
// ("PedidoC6"); the file adds ".NTX".
QString TagIndice(const QString& tabela, int numero);
