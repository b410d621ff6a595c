#pragma once
// What a painter is asked to draw, kept by a paint target that draws nothing: each text with
// its pen's colour, its font and where it lands, each line with its colour. What a person
// sees is what the style or the delegate paints, fonts that style sheets give only to a
// state (a focused button) included.
#include <QtCore/QLineF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <functional>
#include <vector>

class QPainter;
class QPushButton;

struct Desenhado {
    struct Texto {
        QString texto; // as drawn, blanks around it included
        QColor cor;
        QFont fonte;
        QRectF area; // from the first to the last character that is not a blank
    };
    struct Linha {
        QLineF linha;
        QColor cor;
    };
    std::vector<Texto> textos;
    std::vector<Linha> linhas;
};

// What `pinta` draws on a target of the given size and resolution.
Desenhado Desenha(QSize tamanho, const std::function<void(QPainter&)>& pinta, int dpi = 96);

// The button as its style paints it while it has the focus, without taking the focus from
// where it is; `areaTexto` gets the room the style gives its caption then.
Desenhado PintaComFoco(const QPushButton* botao, QRect* areaTexto);
