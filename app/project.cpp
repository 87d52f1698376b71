/*
 * Ties controls and events of the window classes to their handlers in constant tables and gathers
 * them in one forms::Project for the runtime. Form1's menu items reach the other seven designs
 * through showInformationWindow, and those windows all share one close binding. The tables and the
 * project have static storage, so the reference that project() returns stays valid while the
 * program runs.
 */
#include "project.h"

#include <form1.h>
#include <form2.h>
#include <form3.h>
#include <form4.h>
#include <form5.h>
#include <form6.h>
#include <form7.h>
#include <form8.h>

#include <embedded_resources.h>

namespace viewer {
namespace {

using forms::Binding;
using enum forms::Event;

constexpr Binding form1Bindings[] = {
    {{}, Load, form1::load},
    {u"Option1", Click, form1::showMapEntry<1>},
    {u"Option2", Click, form1::showMapEntry<2>},
    {u"Option3", Click, form1::showMapEntry<3>},
    {u"Option4", Click, form1::showMapEntry<4>},
    {u"Option5", Click, form1::showMapEntry<5>},
    {u"Option6", Click, form1::showMapEntry<7>}, // Option6 is entry 7's button,
    {u"Option7", Click, form1::showMapEntry<6>}, // Option7 entry 6's
    {u"Option8", Click, form1::showMapEntry<8>},
    {u"Option9", Click, form1::showMapEntry<9>},
    {u"Command1", Click, form1::exitClick},
    {u"Author", Click, showInformationWindow<form2::design>},
    {u"Copyright", Click, showInformationWindow<form3::design>},
    {u"I", Click, showInformationWindow<form5::design>},
    {u"www", Click, showInformationWindow<form8::design>},
    {u"sorrow", Click, showInformationWindow<form7::design>},
    {u"branny", Click, showInformationWindow<form6::design>},
    {u"AboutThisReadMe", Click, showInformationWindow<form4::design>},
};

// One table is enough for seven classes because the binding goes by control name alone; form1 ties
// its own Command1 to exitClick instead.
constexpr Binding closeButton[] = {{u"Command1", Click, closeInformationWindow}};

const forms::WindowClass classes[] = {
    {form1::design, form1Bindings}, {form2::design, closeButton}, {form3::design, closeButton},
    {form4::design, closeButton},   {form5::design, closeButton}, {form6::design, closeButton},
    {form7::design, closeButton},   {form8::design, closeButton},
};

// Objects in one file are initialised in the order of their definitions, so this must stay below
// classes.
const forms::Project program{
    .title = u"Brek_VELTRAN_ReadMeFile",
    .classes = classes,
    .startup = form1::design,
    .icon = ViewerResources::windowIconPath,
};

} // namespace

const forms::Project &project()
{
    return program;
}

} // namespace viewer
