<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DialogManualRepairExtract</name>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DialogSettings</name>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Segment %1 waits for server %2, which is stopped: start it to have the segment fetched (else it counts as missing once the other servers could download for %n more minute(s))</source>
        <translation>
            <numerusform>Segment %1 waits for server %2, which is stopped: start it to have the segment fetched (else it counts as missing once the other servers could download for %n more minute)</numerusform>
            <numerusform>Segment %1 waits for server %2, which is stopped: start it to have the segment fetched (else it counts as missing once the other servers could download for %n more minutes)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: segment %2 waits for server %3, which is stopped: start it to have the segment fetched (else it counts as missing once the other servers could download for %n more minute(s))</source>
        <translation>
            <numerusform>%1: segment %2 waits for server %3, which is stopped: start it to have the segment fetched (else it counts as missing once the other servers could download for %n more minute)</numerusform>
            <numerusform>%1: segment %2 waits for server %3, which is stopped: start it to have the segment fetched (else it counts as missing once the other servers could download for %n more minutes)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Server %1 is stopped, and articles that the other servers have not got wait for it (%2): start it to have them fetched. Else they count as missing once the other servers could download for %n more minute(s) while it stays stopped, or at once if it is removed</source>
        <translation>
            <numerusform>Server %1 is stopped, and articles that the other servers have not got wait for it (%2): start it to have them fetched. Else they count as missing once the other servers could download for %n more minute while it stays stopped, or at once if it is removed</numerusform>
            <numerusform>Server %1 is stopped, and articles that the other servers have not got wait for it (%2): start it to have them fetched. Else they count as missing once the other servers could download for %n more minutes while it stays stopped, or at once if it is removed</numerusform>
        </translation>
    </message>
</context>
</TS>
